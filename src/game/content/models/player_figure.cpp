/*
 * Puts a standing person together from tubes, ellipsoids and boxes, all placed in one space with
 * the ground at y = 0 and the front towards +z. The builder sets the pivots of the two groups, has
 * three helpers add the body, the head and the touch zones to one sketch, and finishes that sketch
 * into the model. Heights are measured from the ground, not from a group's pivot, so moving a part
 * means moving its neighbours and its touch zone to match.
 */
#include "game/content/models/player_figure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_primitives.h"
#include "game/content/models/figure_sketch.h"
#include "game/content/models/parts.h"

namespace game::models {

using engine::Rgba8;
using engine::Vec3;

namespace {

constexpr Rgba8 kSkin{224, 178, 140, 255};
constexpr Rgba8 kShirt{40, 130, 200, 255};
constexpr Rgba8 kTrousers{50, 55, 70, 255};
constexpr Rgba8 kShoes{35, 30, 30, 255};
constexpr Rgba8 kCap{200, 50, 50, 255};
constexpr Rgba8 kPack{220, 110, 40, 255};
constexpr Rgba8 kPackTrim{120, 60, 25, 255};
constexpr Rgba8 kEyes{30, 25, 20, 255};
// Both the foot of the neck tube and the pivot of the neck group, so the head turns about the
// point where it meets the body.
constexpr float kNeckBase = 1.5f;

engine::Mesh box_at(Vec3 center, Vec3 size) {
    engine::Mesh placed;
    placed.append(engine::make_box(size), glm::translate(engine::Mat4(1), center));
    return placed;
}

void add_body(FigureSketch& s) {
    // The turn carries an ellipsoid's local +z to the figure's up and its local y to front and
    // back.
    const auto upright = engine::quat_angle_axis(-90, engine::kRight);  // long axis up
    // Only x is mirrored: the hip lands at x = -0.1 on the first pass and at 0.1 on the second.
    for (float side : {-1.0f, 1.0f}) {
        s.add(kBodyGroup,
              limb({{side * 0.1f, 0.95f, 0}, {side * 0.1f, 0.5f, 0.02f}, {side * 0.1f, 0.1f, 0}},
                   0.08f, 0.06f),
              flat_painter(kTrousers));
        // The centre height equals the vertical radius, 0.05, so the sole just touches the ground.
        s.add(kBodyGroup, ellipsoid({side * 0.1f, 0.05f, 0.05f}, {0.065f, 0.05f, 0.13f}),
              flat_painter(kShoes));
        // Short sleeves: shirt above the elbow, skin below.
        s.add(kBodyGroup,
              limb({{side * 0.23f, 1.45f, 0},
                    {side * 0.28f, 1.17f, 0.02f},
                    {side * 0.3f, 0.92f, 0.05f}},
                   0.055f, 0.045f),
              [](Vec3 p, Vec3) { return p.y > 1.2f ? kShirt : kSkin; });
        // The hand's centre is 0.04 below the wrist at 0.92, less than its radius of 0.05, so it
        // closes over the end of the arm without a gap.
        s.add(kBodyGroup,
              ellipsoid({side * 0.3f, 0.88f, 0.05f}, Vec3(0.05f), engine::quat_identity(), 8, 5),
              flat_painter(kSkin));
        // The straps run from z = -0.16 to 0.1; the front of the pack is at -0.12, so their back
        // ends sink into it.
        s.add(kBodyGroup, box_at({side * 0.1f, 1.36f, -0.03f}, {0.05f, 0.3f, 0.26f}),
              flat_painter(kPackTrim));
    }
    s.add(kBodyGroup, ellipsoid({0, 0.95f, 0}, {0.18f, 0.12f, 0.1f}), flat_painter(kTrousers));
    // Once turned, the third radius is the height: the torso spans y = 0.92 to 1.52 and is 0.12
    // deep each way. The positive taper widens the end that now points up, giving shoulders
    // broader than the waist.
    s.add(kBodyGroup, ellipsoid({0, 1.22f, 0}, {0.19f, 0.12f, 0.3f}, upright, 14, 8, 0.15f),
          flat_painter(kShirt));
    s.add(kBodyGroup, box_at({0, 1.25f, -0.2f}, {0.32f, 0.4f, 0.16f}), flat_painter(kPack));
    s.add(kBodyGroup,
          tube(tapered({{-0.16f, 1.47f, -0.2f}, {0.16f, 1.47f, -0.2f}}, 0.05f, 0.05f), 8),
          flat_painter(kPackTrim));
}

void add_head(FigureSketch& s) {
    s.add(kNeckGroup, tube(tapered({{0, kNeckBase, 0}, {0, 1.6f, 0}}, 0.05f, 0.05f), 8),
          flat_painter(kSkin));
    s.add(kNeckGroup, ellipsoid({0, 1.68f, 0.01f}, {0.11f, 0.13f, 0.115f}), flat_painter(kSkin));
    // Slightly wider and deeper than the skull (0.118 against 0.11, 0.125 against 0.115), so no
    // skin shows through the cap.
    s.add(kNeckGroup, ellipsoid({0, 1.75f, -0.005f}, {0.118f, 0.075f, 0.125f}), flat_painter(kCap));
    s.add(kNeckGroup, ellipsoid({0, 1.735f, 0.12f}, {0.09f, 0.012f, 0.07f}), flat_painter(kCap));
    for (float side : {-1.0f, 1.0f})
        s.add(kNeckGroup,
              ellipsoid({side * 0.04f, 1.69f, 0.11f}, Vec3(0.016f), engine::quat_identity(), 6, 4),
              flat_painter(kEyes));
}

void add_zones(FigureSketch& s) {
    TouchZone head{kHeadZone, kNeckGroup, ZoneShape::Sphere, {0, 1.68f, 0.01f}};
    // A little more than the head's largest radius, 0.13. The sphere ends at y = 1.53, above the
    // belly box's top at 1.45, so the two zones do not overlap.
    head.radius = 0.15f;
    s.add_zone(head);
    TouchZone belly{kBellyZone, kBodyGroup, ZoneShape::Box, {0, 1.2f, 0}};
    belly.size = {0.42f, 0.5f, 0.3f};
    s.add_zone(belly);
    // The figure's left is -x: it faces +z with +x on its right.
    for (auto [name, side] : {std::pair{kLeftFeetZone, -1.0f}, std::pair{kRightFeetZone, 1.0f}}) {
        TouchZone feet{name, kBodyGroup, ZoneShape::Box, {side * 0.1f, 0.1f, 0.04f}};
        feet.size = {0.16f, 0.2f, 0.32f};
        s.add_zone(feet);
    }
}

}  // namespace

FigureModel build_player_figure() {
    FigureSketch s;
    s.set_pivot(kBodyGroup, Vec3(0));
    s.set_pivot(kNeckGroup, {0, kNeckBase, 0});
    add_body(s);
    add_head(s);
    add_zones(s);
    MotionStyle motion;
    motion.hop_height = 0.25f;
    motion.breath = 0.015f;
    motion.nod_degrees = 15;
    motion.wag_degrees = 0;
    return s.finish(1, motion, kPack);
}

}  // namespace game::models
