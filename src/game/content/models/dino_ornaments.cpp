/*
 * Adds a kind's ornaments to a sketch that collects its solids, in three passes for head, back and
 * limbs. Each pass makes its painters from the recipe's palette and calls a helper for each
 * ornament the recipe asks for. Positions and most sizes are fractions of the anatomy's measures,
 * so ornaments follow the part they sit on. Head ornaments go into the neck group and limb
 * ornaments into the body group, while a plate takes its group from the back line beneath it. The
 * helpers only add to the sketch and never read it back, so none relies on another's result.
 */
#include "game/content/models/dino_ornaments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/content/models/curves.h"
#include "game/content/models/parts.h"

namespace game::models {

using engine::Rgba8;
using engine::Vec3;

namespace {

constexpr float kFrillLean = 35;  // degrees the frill leans back from upright

// Rises from 0 to 1 and back over t = 0..1; never negative, also where sin(pi) rounds below 0.
float bell(float t) {
    // A negative base with the exponent 0.7 would give NaN, hence the floor at 0. The exponent
    // also fattens the curve: at t = 0.25 the sine is 0.71 but the result is 0.78.
    return std::pow(std::max(0.0f, std::sin(engine::kPi * std::clamp(t, 0.0f, 1.0f))), 0.7f);
}

// The back line as a path measured along its length, so ornaments can be spread evenly.
class BackLine {
  public:
    // along_[i] is the distance from the first point to point i, so it never decreases and its
    // last entry is the whole length. The line needs at least two points, because at() always
    // reads a segment.
    explicit BackLine(const std::vector<BackPoint>& points) : points_(points) {
        along_.push_back(0);
        for (std::size_t i = 1; i < points_.size(); ++i)
            along_.push_back(along_.back() +
                             glm::distance(points_[i - 1].position, points_[i].position));
    }
    float length() const { return along_.back(); }
    // The point at `fraction` (0 the neck end .. 1 the tail's tip).
    BackPoint at(float fraction) const {
        const float d = std::clamp(fraction, 0.0f, 1.0f) * length();
        // Finds the segment that holds d, stopping at the last one even if rounding puts d past
        // its end. With points at distances 0, 1 and 3, fraction 0.5 gives d = 1.5, so i = 2 and t
        // = 0.25.
        std::size_t i = 1;
        while (i + 1 < along_.size() && along_[i] < d) ++i;
        const float span = along_[i] - along_[i - 1];
        // Two points in the same place make a segment of no length; t = 0 avoids dividing by it.
        const float t = span > 0 ? (d - along_[i - 1]) / span : 0;
        // Positions blend but groups can't, so the result takes the group of the nearer end;
        // exactly halfway, the later point wins.
        const BackPoint& near = t < 0.5f ? points_[i - 1] : points_[i];
        return {glm::mix(points_[i - 1].position, points_[i].position, t), near.group};
    }

  private:
    // A reference, not a copy: the vector must outlive this object.
    const std::vector<BackPoint>& points_;
    std::vector<float> along_;
};

void add_spike(FigureSketch& sketch, const char* group, Vec3 base, Vec3 direction, float length,
               float radius, const Painter& painter) {
    // The direction may have any length except zero, since only its heading is used; `length`
    // alone sets how far the tip reaches.
    sketch.add(group, spike(base, base + glm::normalize(direction) * length, radius, 7), painter);
}

void add_horns(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
               const Painter& horn) {
    const Vec3 f = a.head_forward, u = a.head_up, s = a.head_side, c = a.head_center;
    const float hl = a.head_length, hh = a.head_height, hw = a.head_width;
    const Vec3 nose = glm::mix(a.snout_base, a.snout_tip, 0.55f) + u * (hh * 0.2f);
    // Paired horns are mirrored through `side`. The single nose horns wait until after the loop,
    // or they would be added twice.
    for (float side : {-1.0f, 1.0f}) {
        switch (r.horns) {
            case Horns::BrowKnobs:
                add_spike(sketch, kNeckGroup,
                          c + f * (hl * 0.12f) + u * (hh * 0.42f) + s * (side * hw * 0.28f),
                          u + f * 0.3f, hh * 0.3f, hh * 0.12f, horn);
                break;
            case Horns::Bull:
                add_spike(sketch, kNeckGroup,
                          c - f * (hl * 0.05f) + u * (hh * 0.38f) + s * (side * hw * 0.32f),
                          s * (side * 0.9f) + u * 0.5f, hh * 0.6f, hh * 0.16f, horn);
                break;
            case Horns::Three:
                add_spike(sketch, kNeckGroup,
                          c + f * (hl * 0.05f) + u * (hh * 0.4f) + s * (side * hw * 0.28f),
                          f * 0.8f + u * 0.6f + s * (side * 0.1f), hl * 0.85f, hh * 0.11f, horn);
                break;
            case Horns::Nose:
            case Horns::None:
                break;
        }
    }
    if (r.horns == Horns::Three)
        add_spike(sketch, kNeckGroup, nose, u * 0.85f + f * 0.45f, hl * 0.3f, hh * 0.1f, horn);
    if (r.horns == Horns::Nose)
        add_spike(sketch, kNeckGroup, nose, u * 0.8f + f * 0.5f, hl * 0.6f, hh * 0.13f, horn);
}

void add_frill(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
               const Painter& horn) {
    const Vec3 s = a.head_side;
    const float lean = kFrillLean * engine::kDeg2Rad;
    // The frill's own up axis: head up tilted backwards, about 0.82 up and 0.57 back at 35
    // degrees. With the head's side axis it spans the plane in which the frill lies.
    const Vec3 v = glm::normalize(a.head_up * std::cos(lean) - a.head_forward * std::sin(lean));
    const Vec3 centre = a.head_center - a.head_forward * (a.head_length * 0.3f) +
                        a.head_up * (a.head_height * 0.25f);
    // A frill value of 1 reaches 0.75 head lengths from the centre, which itself lies behind the
    // middle of the head.
    const float reach = a.head_length * r.frill * 0.75f;
    auto dir = [&](float degrees) {
        float t = degrees * engine::kDeg2Rad;
        return s * std::sin(t) + v * std::cos(t);
    };
    std::vector<Vec3> inner, outer;
    // Thirteen directions fan from -100 to 100 degrees, with 0 along v and 90 along the head's
    // side, so the frill's lower corners hang 10 degrees below the sides. The middle is left open
    // out to a fifth of the reach.
    for (int k = 0; k <= 12; ++k) {
        Vec3 d = dir(-100 + 200 * float(k) / 12);
        inner.push_back(centre + d * (reach * 0.2f));
        outer.push_back(centre + d * reach);
    }
    const Rgba8 base = r.palette.base, rim = r.palette.accent;
    // The colour runs outwards from a fifth of the accent at the inner edge to all of it at the
    // rim. Dividing by reach relies on the caller's check that frill is above 0.
    sketch.add(kNeckGroup, membrane(inner, outer, glm::cross(s, v), a.head_height * 0.08f),
               [=](Vec3 p, Vec3) { return mix(base, rim, glm::distance(p, centre) / reach); });
    for (int k = 0; k < r.frill_spikes; ++k) {
        // Five spikes stand at -80, -40, 0, 40 and 80 degrees. The divisor is kept at 1 or more so
        // that a single spike doesn't divide by zero.
        Vec3 d = dir(-80 + 160 * float(k) / float(std::max(r.frill_spikes - 1, 1)));
        add_spike(sketch, kNeckGroup, centre + d * (reach * 0.95f), d, reach * 0.5f, reach * 0.07f,
                  horn);
    }
}

// A thin crest standing on the line from `from` to `to` on top of the head, `height` at its
// highest, `offset` to one side.
void add_ridge(FigureSketch& sketch, const DinoAnatomy& a, Vec3 from, Vec3 to, float height,
               Vec3 offset, const Painter& painter) {
    // Both edges have nine points at the same steps. The bell is 0 at either end, so the upper
    // edge comes down to meet the lower one there, and it reaches the full height at the fifth
    // point.
    std::vector<Vec3> lower, upper;
    for (int k = 0; k <= 8; ++k) {
        float t = float(k) / 8;
        Vec3 p = glm::mix(from, to, t) + offset;
        lower.push_back(p);
        upper.push_back(p + a.head_up * (height * bell(t)));
    }
    sketch.add(kNeckGroup, membrane(lower, upper, a.head_side, a.head_width * 0.05f), painter);
}

void add_crest(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
               const Painter& crest) {
    const Vec3 f = a.head_forward, u = a.head_up, s = a.head_side, c = a.head_center;
    const float hl = a.head_length, hh = a.head_height, hw = a.head_width;
    const Vec3 head_top = c + u * (hh * 0.42f);
    const Vec3 snout_top = glm::mix(a.snout_base, a.snout_tip, 0.5f) + u * (hh * 0.25f);
    // The ridge crests differ only in where the line runs, its height and its offset: the casque
    // spans snout to head top, the comb runs back from the head top, and the twin ridges cover
    // both.
    switch (r.crest) {
        case Crest::Tube: {
            auto path =
                bezier(head_top + f * (hl * 0.1f), head_top + u * (hh * 0.5f) - f * (hl * 0.2f),
                       head_top + u * (hh * 1.0f) - f * (hl * 0.9f),
                       head_top + u * (hh * 1.1f) - f * (hl * 1.4f), 8);
            sketch.add(kNeckGroup, tube(tapered(path, hh * 0.16f, hh * 0.1f), 8), crest);
            break;
        }
        case Crest::TwinRidges:
            for (float side : {-1.0f, 1.0f})
                add_ridge(sketch, a, snout_top, head_top - f * (hl * 0.4f), hh * 0.55f,
                          s * (side * hw * 0.14f), crest);
            break;
        case Crest::Comb:
            add_ridge(sketch, a, head_top, head_top - f * (hl * 0.55f), hh * 0.3f, Vec3(0), crest);
            break;
        case Crest::Casque:
            add_ridge(sketch, a, snout_top, head_top, hh * 0.9f, Vec3(0), crest);
            break;
        case Crest::None:
            break;
    }
}

void add_dome(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
              const Painter& horn) {
    const Vec3 f = a.head_forward, u = a.head_up, s = a.head_side, c = a.head_center;
    const float hl = a.head_length, hh = a.head_height, hw = a.head_width;
    const Rgba8 bone = mix(r.palette.base, r.palette.accent, 0.7f);
    sketch.add(
        kNeckGroup,
        ellipsoid(c + u * (hh * 0.38f) - f * (hl * 0.05f), {hw * 0.55f, hh * 0.5f, hl * 0.42f},
                  engine::quat_look_rotation(f, u), 12, 7),
        flat_painter(bone));
    // Three knobs a side sit 0.15, 0.27 and 0.39 head lengths behind the centre, pointing outwards
    // and back.
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 3; ++k)
            add_spike(sketch, kNeckGroup,
                      c - f * (hl * (0.15f + 0.12f * float(k))) + u * (hh * 0.2f) +
                          s * (side * hw * 0.45f),
                      s * side - f * 0.5f, hh * 0.18f, hh * 0.07f, horn);
}

void add_plates(FigureSketch& sketch, const DinoRecipe& r, const BackLine& line) {
    // The plates share the stretch from 0.12 to 0.74 of the back line, each in the middle of its
    // slot. Ten plates have a spacing of 0.062, with the first at 0.151 and the last at 0.709. The
    // count must be above 0, which the caller checks.
    const float spacing = 0.62f / float(r.plates);
    for (int k = 0; k < r.plates; ++k) {
        const float at = 0.12f + spacing * (float(k) + 0.5f);
        const BackPoint p = line.at(at);
        // Plates are tallest mid-row and never lower than 0.45 of plate_height; the first of ten
        // gets about 0.6 of it.
        const float height =
            r.plate_height * (0.45f + 0.55f * bell((float(k) + 0.5f) / float(r.plates)));
        const Vec3 sway(k % 2 == 0 ? 0.015f : -0.015f, 0, 0);  // the two rows alternate
        // A broad, rounded plate: wide at its shoulders, leaning a little back.
        const Vec3 front = line.at(at - spacing * 0.8f).position + sway,
                   back = line.at(at + spacing * 0.8f).position + sway, mid = p.position + sway;
        // The front and back edges each reach 0.8 of a spacing from the middle, so neighbours
        // overlap along the line and the sway sets them side by side. The whole plate goes into
        // its middle point's group, so it moves as one piece even across a joint.
        const Vec3 up(0, height, -height * 0.15f);
        sketch.add(
            p.group,
            membrane({front, mid, back}, {front + up * 0.55f, mid + up, back + up * 0.55f},
                     engine::kRight, 0.025f),
            height_painter(r.palette.base, r.palette.accent, p.position.y, p.position.y + height));
    }
}

void add_sail(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a) {
    std::vector<Vec3> lower, upper;
    // Takes the body's points only, because neck and tail turn on their own and would pull away
    // from a sail joined to them. The names are compared as text, not as pointers. The lower edge
    // is sunk a little so that no gap shows along the back.
    for (const BackPoint& p : a.back_line)
        if (std::string_view(p.group) == kBodyGroup)
            lower.push_back(p.position - Vec3(0, 0.03f, 0));
    // The sail starts and ends at no height and is tallest midway. It needs at least two body
    // points, since size - 1 is the divisor.
    for (std::size_t i = 0; i < lower.size(); ++i)
        upper.push_back(lower[i] + Vec3(0, r.sail * bell(float(i) / float(lower.size() - 1)), 0));
    const float base = lower.front().y;
    sketch.add(kBodyGroup, membrane(lower, upper, engine::kRight, 0.02f),
               height_painter(r.palette.base, r.palette.accent, base, base + r.sail));
}

void add_armour(FigureSketch& sketch, const DinoAnatomy& a, const Painter& horn) {
    Vec3 out;
    // Six rows of three knobs run along the torso from z = 0.32 to -0.33. torso_surface hands back
    // the outward direction through `out`, so it has to be called before the base is sunk along
    // it.
    for (int k = 0; k < 6; ++k) {
        const float z = 0.32f - 0.13f * float(k);
        for (float around : {40.0f, 90.0f, 140.0f}) {
            Vec3 base = a.torso_surface(z, around, &out);
            add_spike(sketch, kBodyGroup, base - out * 0.02f, out, 0.08f, 0.045f, horn);
        }
    }
    // Four longer spikes along each flank, at z = 0.25, 0.08, -0.09 and -0.26, tipped slightly
    // downwards.
    for (int k = 0; k < 4; ++k) {
        const float z = 0.25f - 0.17f * float(k);
        for (float around : {0.0f, 180.0f}) {
            Vec3 base = a.torso_surface(z, around, &out);
            add_spike(sketch, kBodyGroup, base - out * 0.02f, out - Vec3(0, 0.2f, 0), 0.16f, 0.05f,
                      horn);
        }
    }
}

void add_tail_weapons(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
                      const Painter& horn) {
    const std::size_t n = a.tail_path.size();
    // An odd count loses its last spike: 5 gives two pairs.
    const int pairs = r.tail_spikes / 2;
    for (int k = 0; k < pairs; ++k) {
        // Pairs spread from 0.7 to 0.92 of the way along the path's points. With nine points, two
        // pairs land on indices 5 and 7. The cap at n - 2 leaves a next point from which to take
        // the tail's direction.
        const float t = 0.7f + 0.22f * float(k) / float(std::max(pairs - 1, 1));
        const std::size_t i = std::min(n - 2, std::size_t(t * float(n - 1)));
        const Vec3 p = a.tail_path[i], along = glm::normalize(a.tail_path[i + 1] - p);
        const float radius = a.tail_radii[i];
        for (float side : {-1.0f, 1.0f})
            add_spike(sketch, kTailGroup, p + Vec3(side * radius * 0.5f, radius * 0.6f, 0),
                      Vec3(side * 0.8f, 0.5f, 0) + along * 0.35f, 0.1f + r.tail_radius * 1.3f,
                      std::max(radius * 0.45f, 0.018f), horn);
    }
    if (r.club) {
        const float tr = r.tail_radius;
        sketch.add(kTailGroup,
                   ellipsoid(a.tail_path.back(), {tr * 1.3f, tr * 0.8f, tr * 1.1f},
                             engine::quat_identity(), 10, 6),
                   horn);
    }
}

}  // namespace

void add_head_ornaments(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a) {
    const Painter horn = flat_painter(r.palette.accent);
    add_horns(sketch, r, a, horn);
    // Horns and crest handle their own None case; the frill has none and divides by its reach, so
    // it is guarded here.
    if (r.frill > 0) add_frill(sketch, r, a, horn);
    add_crest(sketch, r, a,
              height_painter(r.palette.base, r.palette.accent, a.head_center.y,
                             a.head_center.y + a.head_height * 1.2f));
    if (r.dome) add_dome(sketch, r, a, horn);
}

void add_back_ornaments(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a) {
    const Painter horn = flat_painter(r.palette.accent);
    if (r.plates > 0) add_plates(sketch, r, BackLine(a.back_line));
    if (r.sail > 0) add_sail(sketch, r, a);
    if (r.armour) add_armour(sketch, a, horn);
    add_tail_weapons(sketch, r, a, horn);
}

void add_limb_ornaments(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a) {
    const Painter claw = flat_painter(mix(r.palette.accent, {20, 20, 20, 255}, 0.35f));
    if (r.sickle_claws)
        for (const Limb& leg : a.legs) {
            // Starts on the inner side of the foot, above its middle, and points up and forwards.
            const Vec3 base = leg.foot_center +
                              Vec3(-leg.side * leg.foot_radii.x * 0.5f, leg.foot_radii.y * 0.6f, 0);
            add_spike(sketch, kBodyGroup, base, Vec3(0, 1, 0.8f), leg.foot_radii.z * 0.7f,
                      leg.foot_radii.y * 0.55f, claw);
        }
    for (const Limb& arm : a.arms) {
        const Vec3 hand = arm.foot_center;
        if (r.thumb_spikes)
            add_spike(sketch, kBodyGroup, hand, Vec3(-arm.side * 0.4f, 1, 0.3f),
                      r.arm_length * 0.3f, r.leg_radius * 0.14f, claw);
        if (r.long_claws)
            for (int k = -1; k <= 1; ++k)
                add_spike(sketch, kBodyGroup, hand + Vec3(float(k) * arm.foot_radii.x * 0.6f, 0, 0),
                          Vec3(0, -1, 1), r.arm_length * 0.55f, r.leg_radius * 0.09f, claw);
        // The arm's joints form the wing's leading edge. The trailing edge has one point behind
        // each of joints 0 to 2, so an arm needs those three; the hand's point is also pushed
        // outwards to widen the tip.
        if (r.wings) {
            const float al = r.arm_length;
            const Vec3 back(0, 0, -1);
            const auto& j = arm.joints;
            sketch.add(kBodyGroup,
                       membrane(j,
                                {j[0] + back * (al * 0.8f), j[1] + back * (al * 0.7f),
                                 j[2] + back * (al * 0.5f) + Vec3(arm.side * al * 0.35f, 0, 0)},
                                engine::kUp, 0.015f),
                       flat_painter(mix(r.palette.pattern, r.palette.accent, 0.4f)));
        }
    }
}

}  // namespace game::models
