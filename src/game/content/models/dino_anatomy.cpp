/*
 * Works out a dinosaur's layout from its recipe, with y up, z forward and the ground at y = 0. The
 * torso comes first because the limbs, neck and tail are all rooted through torso_surface, which
 * reads the torso's fields. The head is then placed from the neck's tip, and the back line comes
 * last, since it follows the finished neck and tail paths.
 */
#include "game/content/models/dino_anatomy.h"

#include <algorithm>
#include <cmath>

#include "game/content/models/curves.h"
#include "game/content/models/figure_model.h"

namespace game::models {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kHeadPitch = -10;  // heads look slightly down, whatever the neck does

// A unit vector in the plane x = 0: 0 degrees is straight ahead and 90 straight up, so the head's
// -10 gives about (0, -0.17, 0.98).
Vec3 toward(float degrees_up, float forward_sign = 1) {
    float a = degrees_up * engine::kDeg2Rad;
    return {0, std::sin(a), std::cos(a) * forward_sign};
}

// Hind legs of a two-legged walker: the knee forward, the ankle back, a long foot.
Limb biped_leg(const DinoAnatomy& a, const DinoRecipe& r, float side) {
    Limb leg;
    leg.side = side;
    // The angle is -35 degrees on the right and -145 on the left, low on either flank. Averaging
    // with the torso's centre sinks the hip halfway into the body.
    Vec3 hip = a.torso_surface(-0.12f, -90 + side * 55) * 0.5f + a.torso_center * 0.5f;
    // The hip's height above the ground is the leg's length, so the knee at 0.55 and the ankle at
    // 0.16 of it fit any hip height.
    const float length = hip.y;
    const float lr = r.leg_radius;
    Vec3 knee{hip.x + side * lr * 0.3f, length * 0.55f, hip.z + length * 0.18f};
    Vec3 ankle{hip.x + side * lr * 0.2f, length * 0.16f, hip.z - length * 0.05f};
    leg.top_radius = lr * 1.35f;
    leg.bottom_radius = lr * 0.4f;
    leg.foot_radii = {lr * 0.55f, lr * 0.24f, length * 0.17f};
    // The centre is as high as the foot's own upward radius, which sets the sole at y = 0.
    leg.foot_center = {ankle.x, leg.foot_radii.y, ankle.z + length * 0.1f};
    // The long instep runs steeply down from the ankle into the back of the foot.
    leg.joints = {hip,
                  knee,
                  ankle,
                  {ankle.x, leg.foot_radii.y * 1.5f, leg.foot_center.z - leg.foot_radii.z * 0.3f}};
    return leg;
}

// Pillar legs of a four-legged walker, hind (z < 0) or front.
Limb pillar_leg(const DinoAnatomy& a, const DinoRecipe& r, float side, float z) {
    Limb leg;
    leg.side = side;
    Vec3 top = a.torso_surface(z, -90 + side * 50) * 0.8f + a.torso_center * 0.2f;
    const float length = top.y;
    // Front legs are 15% thinner than hind ones.
    const float lr = r.leg_radius * (z > 0 ? 0.85f : 1.0f);
    top.x = side * std::max(std::abs(top.x), lr * 1.2f);  // a narrow body's feet stay apart
    // Front knees sit slightly behind the leg's top and hind knees slightly ahead of it, each by
    // 5% of the length.
    Vec3 knee{top.x, length * 0.5f, top.z + (z > 0 ? -1.0f : 1.0f) * length * 0.05f};
    Vec3 ankle{top.x, length * 0.12f, top.z + lr * 0.1f};
    leg.top_radius = lr * 1.15f;
    leg.bottom_radius = lr * 0.75f;
    leg.foot_radii = {lr * 0.95f, lr * 0.3f, lr * 1.1f};
    leg.foot_center = {ankle.x, leg.foot_radii.y, ankle.z + lr * 0.25f};
    leg.joints = {top, knee, ankle};  // the column ends inside its foot pad
    return leg;
}

Limb arm(const DinoAnatomy& a, const DinoRecipe& r, float side) {
    Limb arm;
    arm.side = side;
    // -20 and -160 degrees mirror each other, a little below the middle of each flank.
    Vec3 shoulder = a.torso_surface(0.34f, side > 0 ? -20 : -160) * 0.8f + a.torso_center * 0.2f;
    const float al = r.arm_length;
    Vec3 elbow, wrist;
    if (r.wings) {  // spread out for gliding
        elbow = shoulder + Vec3(side * al * 0.5f, al * 0.05f, -al * 0.05f);
        wrist = elbow + Vec3(side * al * 0.5f, 0, al * 0.05f);
    } else {
        elbow = shoulder + Vec3(side * al * 0.1f, -al * 0.45f, al * 0.2f);
        wrist = elbow + Vec3(0, -al * 0.15f, al * 0.45f);
    }
    arm.joints = {shoulder, elbow, wrist};
    arm.top_radius = r.leg_radius * 0.4f;
    arm.bottom_radius = r.leg_radius * 0.22f;
    arm.foot_radii = Vec3(r.leg_radius * 0.28f);
    // The hand is centred one radius beyond the wrist along the forearm, so its ball begins at the
    // wrist.
    arm.foot_center = wrist + glm::normalize(wrist - elbow) * arm.foot_radii.x;
    return arm;
}

}  // namespace

// The torso is an ellipsoid whose cross-section is scaled along its length by the taper. With a
// half-length of 0.5, z = 0.25 gives t = 0.5 and a ring of 0.87 * (1 + 0.5 * taper), so a positive
// taper widens the chest end and narrows the hips. The point is worked out unrotated, then turned
// and moved with the torso.
Vec3 DinoAnatomy::torso_surface(float z, float around, Vec3* outward) const {
    const float t = std::clamp(z / torso_radii.z, -1.0f, 1.0f);
    const float ring = std::sqrt(std::max(0.0f, 1 - t * t)) * (1 + torso_taper * t);
    const float a = around * engine::kDeg2Rad;
    Vec3 local{std::cos(a) * torso_radii.x * ring, std::sin(a) * torso_radii.y * ring, z};
    // Dividing by the radii, where the position multiplies by them, turns the direction toward the
    // torso's narrower axis. Ring and taper take no part in it.
    if (outward)
        *outward =
            glm::normalize(torso_rotation * Vec3(std::cos(a) / torso_radii.x,
                                                 std::sin(a) / torso_radii.y, t / torso_radii.z));
    return torso_center + torso_rotation * local;
}

DinoAnatomy lay_out(const DinoRecipe& r) {
    DinoAnatomy a;
    a.torso_center = {0, r.hip_height, 0};
    // The half-length is fixed at 0.5, which makes the torso the unit of length for the other
    // measures.
    a.torso_radii = {r.torso_width * 0.5f, r.torso_depth * 0.5f, 0.5f};
    a.torso_rotation = engine::quat_angle_axis(-r.torso_pitch, engine::kRight);
    a.torso_taper = r.chest * 0.25f;

    // The left side is laid out first. A biped gets two legs and two arms; any other stance gets
    // four legs, hind before front on each side, and no arms.
    for (float side : {-1.0f, 1.0f}) {
        if (r.stance == Stance::Biped) {
            a.legs.push_back(biped_leg(a, r, side));
            a.arms.push_back(arm(a, r, side));
        } else {
            a.legs.push_back(pillar_leg(a, r, side, -0.3f));
            a.legs.push_back(pillar_leg(a, r, side, 0.3f));
        }
    }

    // The neck leaves the top of the chest, rises and bends into the head's direction.
    a.neck_root = a.torso_surface(0.36f, 90) * 0.5f + a.torso_center * 0.5f;
    const Vec3 rise = toward(r.neck_rise), head_dir = toward(kHeadPitch);
    const float nl = r.neck_length;
    const Vec3 neck_tip = a.neck_root + rise * nl;
    // The inner control points make the neck leave along its rise and arrive along the head's
    // direction. A length of 0.5 gives 6 + 4 = 10 samples, hence 11 points.
    a.neck_path = bezier(a.neck_root, a.neck_root + rise * nl * 0.4f,
                         neck_tip - head_dir * nl * 0.3f, neck_tip, 6 + int(nl * 8));
    a.neck_root_radius = r.neck_radius;

    a.head_length = r.head_length;
    a.head_height = r.head_length * r.head_depth;
    a.head_width = r.head_length * r.head_width;
    // The cap keeps a thick neck from standing out around a small head: its tip is at most 0.84 of
    // the head's height across.
    a.neck_tip_radius = std::min(r.neck_radius * 0.7f, a.head_height * 0.42f);
    a.head_forward = head_dir;
    a.head_side = engine::kRight;
    // The order of the cross product matters: forward by right points up, the reverse would point
    // down.
    a.head_up = glm::normalize(glm::cross(head_dir, engine::kRight));
    a.head_center =
        neck_tip + head_dir * (a.head_length * 0.2f) + a.head_up * (a.head_height * 0.1f);
    a.snout_base =
        a.head_center + head_dir * (a.head_length * 0.25f) - a.head_up * (a.head_height * 0.08f);
    // The snout's length counts in head lengths: a head of 0.4 with a snout of 0.5 puts the tip
    // 0.2 + 0.2 = 0.4 ahead of the centre.
    a.snout_tip = a.head_center +
                  head_dir * (a.head_length * 0.5f + r.snout_length * a.head_length) -
                  a.head_up * (a.head_height * 0.12f);

    // The tail carries on the line of the hips, half as steep as the torso, and never drags.
    a.tail_root = a.torso_surface(-0.38f, 90) * 0.4f + a.torso_center * 0.6f;
    const Vec3 back =
        engine::quat_angle_axis(r.torso_pitch * 0.5f, engine::kRight) * -engine::kForward;
    const float tl = r.tail_length;
    // The angle becomes a height for the tip: 30 degrees on a tail 2 long lifts it by 1.
    const float lift = std::sin(r.tail_lift * engine::kDeg2Rad) * tl;
    a.tail_path = bezier(a.tail_root, a.tail_root + back * tl * 0.35f,
                         a.tail_root + back * tl * 0.7f + Vec3(0, lift * 0.5f - tl * 0.05f, 0),
                         a.tail_root + back * tl + Vec3(0, lift, 0), 12 + int(tl * 4));
    const std::size_t n = a.tail_path.size();
    for (std::size_t i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        // Narrows evenly to 8% at the tip, so 0.2 at the root ends as 0.016.
        float radius = r.tail_radius * (1 - 0.92f * t);
        a.tail_radii.push_back(radius);
        // A radius of 0.1 stretched by 1.2 needs a centre at least 0.14 up, which leaves 0.02
        // under the tail. Lower points are raised before the back line reads them.
        float lowest = radius * a.tail_up_stretch + 0.02f;
        a.tail_path[i].y = std::max(a.tail_path[i].y, lowest);
    }

    // The back line: the upper neck, the torso's top, then the tail's top.
    for (std::size_t i = a.neck_path.size() / 2; i-- > 0;) {
        // Counts down from the middle of the neck to its root; for 11 points that is index 4 to 0.
        // The division is by the whole path, so the radius matches the neck at that point.
        float t = float(i) / float(a.neck_path.size() - 1);
        float radius = a.neck_root_radius + (a.neck_tip_radius - a.neck_root_radius) * t;
        a.back_line.push_back({a.neck_path[i] + Vec3(0, radius * 0.9f, 0), kNeckGroup});
    }
    // Eleven points run from z = 0.36, where the neck is rooted, to -0.38, where the tail is.
    for (int k = 0; k <= 10; ++k)
        a.back_line.push_back({a.torso_surface(0.36f - 0.74f * float(k) / 10, 90), kBodyGroup});
    // Skips the tail's first point, which is its root inside the torso, where the body's points
    // already cover the line.
    for (std::size_t i = 1; i < n; ++i)
        a.back_line.push_back(
            {a.tail_path[i] + Vec3(0, a.tail_radii[i] * a.tail_up_stretch * 0.9f, 0), kTailGroup});
    return a;
}

}  // namespace game::models
