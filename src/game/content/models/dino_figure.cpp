/*
 * Turns a recipe into a finished figure in one pass: lay_out gives the positions and radii, the
 * helpers add solids measured in torso lengths to one FigureSketch, and finish closes it with the
 * real size in metres. Torso, limbs, neck, head and tail share one skin painter, while the
 * ornaments choose their own colours. Each solid and zone is filed under the body, neck or tail
 * group, whose pivots are set before anything is added. The touch zones come from the same anatomy
 * as the meshes, so they follow the kind's proportions.
 */
#include "game/content/models/dino_figure.h"

#include <algorithm>
#include <cmath>

#include "game/content/models/dino_anatomy.h"
#include "game/content/models/dino_ornaments.h"
#include "game/content/models/figure_sketch.h"
#include "game/content/models/parts.h"

namespace game::models {

using engine::Rgba8;
using engine::Vec3;

namespace {

constexpr Rgba8 kEyeColor{28, 22, 18, 255};
constexpr float kLightestKg = 1, kHeaviestKg = 70000;

void add_limb(FigureSketch& sketch, const Limb& l, const Painter& skin) {
    sketch.add(kBodyGroup, limb(l.joints, l.top_radius, l.bottom_radius), skin);
    sketch.add(kBodyGroup, ellipsoid(l.foot_center, l.foot_radii, engine::quat_identity(), 8, 5),
               skin);
}

void add_head(FigureSketch& sketch, const DinoRecipe& r, const DinoAnatomy& a,
              const Painter& skin) {
    const Vec3 f = a.head_forward, u = a.head_up, s = a.head_side;
    const float hl = a.head_length, hh = a.head_height, hw = a.head_width;
    sketch.add(kNeckGroup,
               ellipsoid(a.head_center, {hw * 0.5f, hh * 0.5f, hl * 0.5f},
                         engine::quat_look_rotation(f, u), 12, 8, -0.15f),
               skin);

    // Scales the ring widths but not their heights, so 1.5 gives a broader bill of unchanged
    // depth.
    const float sw = r.snout_width;
    std::vector<TubeRing> snout = {
        {a.snout_base, hw * 0.36f * sw, hh * 0.36f},
        {glm::mix(a.snout_base, a.snout_tip, 0.6f), hw * 0.3f * sw, hh * 0.28f},
        {a.snout_tip, hw * 0.22f * sw, hh * 0.2f},
    };
    Painter snout_paint = skin;
    if (r.beak) {
        const Rgba8 beak = mix(r.palette.accent, {0, 0, 0, 255}, 0.3f);
        const Vec3 base = a.snout_base;
        // The beak begins 55% of the way along the snout, measured on the forward axis: past 0.22
        // on a snout 0.4 long. The painter copies what it captures, skin included, so it doesn't
        // depend on this call's locals.
        const float start = glm::dot(a.snout_tip - base, f) * 0.55f;
        snout_paint = [=](Vec3 p, Vec3 n) {
            return glm::dot(p - base, f) > start ? beak : skin(p, n);
        };
    }
    sketch.add(kNeckGroup, tube(snout, 10), snout_paint);

    for (float side : {-1.0f, 1.0f})
        sketch.add(
            kNeckGroup,
            ellipsoid(a.head_center + f * (hl * 0.12f) + u * (hh * 0.2f) + s * (side * hw * 0.42f),
                      Vec3(hh * 0.13f), engine::quat_identity(), 6, 4),
            flat_painter(kEyeColor));
}

void add_tail(FigureSketch& sketch, const DinoAnatomy& a, const Painter& skin) {
    std::vector<TubeRing> rings;
    for (std::size_t i = 0; i < a.tail_path.size(); ++i)
        rings.push_back({a.tail_path[i], a.tail_radii[i], a.tail_radii[i] * a.tail_up_stretch});
    // A last ring of zero radius, one tip radius beyond the path's end, closes the tail to a
    // point. Its direction comes from the last two path points, so there must be at least two and
    // they must differ.
    rings.push_back({a.tail_path.back() +
                         glm::normalize(a.tail_path.back() - a.tail_path[a.tail_path.size() - 2]) *
                             a.tail_radii.back(),
                     0, 0});
    sketch.add(kTailGroup, tube(rings, 10), skin);
}

// A box around one side's feet and ankles.
TouchZone feet_zone(const DinoAnatomy& a, float side, const char* name) {
    // Starts inside out, so the first leg added sets both corners. At least one leg must carry
    // exactly this side value, -1 or 1, for the box to be valid.
    engine::Bounds box{Vec3(1e9f), Vec3(-1e9f)};
    for (const Limb& leg : a.legs) {
        if (leg.side != side) continue;
        box.encapsulate({leg.foot_center - leg.foot_radii, leg.foot_center + leg.foot_radii});
        const Vec3 ankle = leg.joints[2];  // hip, knee, ankle[, instep]
        box.encapsulate({ankle - Vec3(leg.bottom_radius), ankle + Vec3(leg.bottom_radius)});
    }
    // Stretches the box down to the ground, wherever the feet's lower edge lies.
    box.min.y = 0;
    TouchZone zone{name, kBodyGroup, ZoneShape::Box, box.center()};
    zone.size = box.size();
    return zone;
}

void add_zones(FigureSketch& sketch, const DinoAnatomy& a) {
    const Vec3 back = a.head_center - a.head_forward * (a.head_length * 0.5f);
    TouchZone head{kHeadZone, kNeckGroup, ZoneShape::Capsule, (back + a.snout_tip) * 0.5f,
                   engine::quat_look_rotation(a.snout_tip - back, a.head_up)};
    head.radius = std::max(a.head_height, a.head_width) * 0.55f;
    // The height includes the round ends, so it can't be less than twice the radius; a very short
    // head gets a sphere.
    head.height = std::max(glm::distance(back, a.snout_tip), head.radius * 2);
    sketch.add_zone(head);

    TouchZone belly{kBellyZone, kBodyGroup, ZoneShape::Capsule, a.torso_center, a.torso_rotation};
    belly.radius = std::min(a.torso_radii.x, a.torso_radii.y) * 0.95f;
    belly.height = std::max(a.torso_radii.z * 2, belly.radius * 2);
    sketch.add_zone(belly);

    sketch.add_zone(feet_zone(a, -1, kLeftFeetZone));
    sketch.add_zone(feet_zone(a, 1, kRightFeetZone));
}

MotionStyle motion_for(const DinoRecipe& r, float metres) {
    MotionStyle m;
    m.hop_height = 0.1f + 0.12f * metres;
    m.breath = 0.025f;
    // Up to a neck length of 0.5 the nod keeps its full 18 degrees; at 1.5 it is 18 / 3 = 6.
    m.nod_degrees = 18 / std::max(1.0f, r.neck_length * 2);  // long necks swing less
    m.wag_degrees = 7;
    return m;
}

}  // namespace

float torso_metres(float mass_kg) {
    // Equal weight ratios give equal steps in size: about 265 kg is halfway, t = 0.5, which makes
    // 1.95 m. The clamp keeps t in 0..1 and the logarithm away from zero and negative weights.
    const float t = std::log(std::clamp(mass_kg, kLightestKg, kHeaviestKg)) / std::log(kHeaviestKg);
    return 0.9f + 2.1f * t;
}

FigureModel build_dino_figure(const DinoRecipe& r) {
    const DinoAnatomy a = lay_out(r);
    const Painter skin = skin_painter(r.palette);
    FigureSketch sketch;
    sketch.set_pivot(kBodyGroup, Vec3(0));
    sketch.set_pivot(kNeckGroup, a.neck_root);
    sketch.set_pivot(kTailGroup, a.tail_root);

    sketch.add(kBodyGroup,
               ellipsoid(a.torso_center, a.torso_radii, a.torso_rotation, 16, 10, a.torso_taper),
               skin);
    for (const Limb& leg : a.legs) add_limb(sketch, leg, skin);
    for (const Limb& arm : a.arms) add_limb(sketch, arm, skin);
    sketch.add(kNeckGroup, tube(tapered(a.neck_path, a.neck_root_radius, a.neck_tip_radius), 12),
               skin);
    add_head(sketch, r, a, skin);
    add_tail(sketch, a, skin);

    add_head_ornaments(sketch, r, a);
    add_back_ornaments(sketch, r, a);
    add_limb_ornaments(sketch, r, a);
    add_zones(sketch, a);

    const float metres = torso_metres(r.mass_kg);
    return sketch.finish(metres, motion_for(r, metres), r.palette.accent);
}

}  // namespace game::models
