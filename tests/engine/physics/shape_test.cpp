// Exact ray and overlap tests on world-space shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"

namespace {

using namespace engine;

// Feeds hand-computed cases straight to the shape functions, with no world or components involved.
// Ray casts and yes-or-no overlaps are driven by tables, each row naming itself in the trace when
// it fails. The contact and bounds tests spell out their cases one by one, since each has its own
// depth, normal or extent to compare. Floating results are compared within this tolerance, while
// the overlap cases keep a clear margin around the deciding distance, apart from the spheres that
// just touch.
constexpr float kTol = 1e-4f;

// Takes half sizes, so {1, 1, 1} is a cube of side 2. Yaw turns it about y and roll about z. The
// columns of the matrix are the box's own axes in world space: at 45 degrees of yaw, local +x
// points along (0.707, 0, -0.707).
BoxShape box_at(Vec3 center, Vec3 half, float yaw_degrees = 0, float roll_degrees = 0) {
    return BoxShape{center, glm::mat3_cast(quat_from_euler({0, yaw_degrees, roll_degrees})), half};
}

// For a miss the normal is left at its default and not looked at.
struct RayCase {
    std::string name;
    Shape shape;
    Ray ray;
    float max_distance;
    std::optional<float> distance;  // nothing: a miss
    Vec3 normal;
};

TEST(ShapeRaycast, EntryDistanceAndNormal) {
    const float s = std::sqrt(0.5f);
    // Off centre, the sphere is met at 5 - sqrt(1 - 0.36) = 4.2. The turned box has its nearest
    // edge at 5 - 1.414, and a ray 0.2 to the side meets the 45 degree face 0.2 later; at 1.45 it
    // is past the half diagonal. The capsule's rounded end is met 0.3 above the core's end, at 5 -
    // sqrt(0.25 - 0.09) = 4.6. A hit exactly at the maximum distance counts, a start inside a
    // shape is a miss, and a box with no thickness can still be hit.
    const RayCase cases[] = {
        {"sphere head on",
         SphereShape{{0, 0, 5}, 1},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         4.0f,
         {0, 0, -1}},
        {"sphere off centre",
         SphereShape{{0, 0, 5}, 1},
         Ray({0.6f, 0, 0}, {0, 0, 1}),
         100,
         4.2f,
         {0.6f, 0, -0.8f}},
        {"sphere grazed past",
         SphereShape{{0, 0, 5}, 1},
         Ray({1.01f, 0, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
        {"sphere behind",
         SphereShape{{0, 0, -5}, 1},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
        {"sphere from inside",
         SphereShape{{0, 0, 0}, 1},
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
        {"sphere beyond max",
         SphereShape{{0, 0, 5}, 1},
         Ray({0, 0, 0}, {0, 0, 1}),
         3.9f,
         std::nullopt,
         {}},
        {"sphere at max",
         SphereShape{{0, 0, 5}, 1},
         Ray({0, 0, 0}, {0, 0, 1}),
         4.0f,
         4.0f,
         {0, 0, -1}},
        {"box face",
         box_at({0, 0, 5}, {1, 1, 1}),
         Ray({0.3f, 0.2f, 0}, {0, 0, 1}),
         100,
         4.0f,
         {0, 0, -1}},
        {"box from above",
         box_at({0, -0.5f, 0}, {5, 0.5f, 5}),
         Ray({1, 10, 1}, {0, -1, 0}),
         100,
         10.0f,
         {0, 1, 0}},
        // Turned 45 degrees about y: the ray at x = 0.2 meets the face whose normal is +local x.
        {"turned box",
         box_at({0, 0, 5}, {1, 1, 1}, 45),
         Ray({0.2f, 0, 0}, {0, 0, 1}),
         100,
         5.2f - std::sqrt(2.0f),
         {s, 0, -s}},
        {"turned box missed",
         box_at({0, 0, 5}, {1, 1, 1}, 45),
         Ray({1.45f, 0, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
        {"box from inside",
         box_at({0, 0, 0}, {1, 1, 1}),
         Ray({0, 0, 0}, {1, 0, 0}),
         100,
         std::nullopt,
         {}},
        {"flat box",
         box_at({0, 0, 0}, {5, 0, 5}),
         Ray({0, 3, 0}, {0, -1, 0}),
         100,
         3.0f,
         {0, 1, 0}},
        {"capsule side",
         CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f},
         Ray({0, 0.7f, 0}, {0, 0, 1}),
         100,
         4.5f,
         {0, 0, -1}},
        {"capsule rounded end",
         CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f},
         Ray({0, 1.3f, 0}, {0, 0, 1}),
         100,
         4.6f,
         {0, 0.6f, -0.8f}},
        {"capsule along its axis",
         CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f},
         Ray({0, 5, 5}, {0, -1, 0}),
         100,
         3.5f,
         {0, 1, 0}},
        {"capsule passed above",
         CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f},
         Ray({0, 1.6f, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
        {"capsule from inside",
         CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f},
         Ray({0, 0.9f, 0}, {0, 0, 1}),
         100,
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = raycast_shape(c.ray, c.shape, c.max_distance);
        // An assertion, not an expectation, because the lines below read both values and must not
        // run when only one side has a hit.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, kTol);
        // The length of the difference checks direction and unit length at once, so a normal left
        // unscaled fails too.
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, kTol);
    }
}

struct OverlapCase {
    std::string name;
    Shape a;
    Shape b;
    bool overlap;
};

TEST(ShapeContact, OverlapOfEveryPairKind) {
    const Vec3 half{0.5f, 0.5f, 0.5f};
    // A half diagonal is 0.707, so a cube turned 45 degrees reaches a straight one up to 0.5 +
    // 0.707 = 1.207 apart: 1.15 overlaps, 1.25 does not. For two crossing edges the limit is
    // 1.414, and both cases lie 0.05 from it. The sphere off the corner is 0.424 away with a
    // radius of 0.4. The two capsules side by side share only 0.1 of their height, 0.49 apart
    // against 0.5. Shapes that just touch count as overlapping.
    const OverlapCase cases[] = {
        {"spheres apart", SphereShape{{0, 0, 0}, 1}, SphereShape{{2.1f, 0, 0}, 1}, false},
        {"spheres overlapping", SphereShape{{0, 0, 0}, 1}, SphereShape{{1.9f, 0, 0}, 1}, true},
        {"spheres touching", SphereShape{{0, 0, 0}, 1}, SphereShape{{0, 2, 0}, 1}, true},
        {"sphere on a box face", SphereShape{{0, 1.4f, 0}, 0.5f}, box_at({0, 0, 0}, {1, 1, 1}),
         true},
        // Inside the box's bounds grown by the radius, yet beyond the rounded corner.
        {"sphere off a box corner", SphereShape{{1.3f, 1.3f, 0}, 0.4f},
         box_at({0, 0, 0}, {1, 1, 1}), false},
        {"sphere inside a box", SphereShape{{0.2f, 0, 0}, 0.1f}, box_at({0, 0, 0}, {1, 1, 1}),
         true},
        {"sphere by a turned box corner", SphereShape{{1.15f, 0, 0}, 0.5f},
         box_at({0, 0, 0}, half, 45), true},
        {"boxes face to face", box_at({0, 0, 0}, half), box_at({0.99f, 0, 0}, half), true},
        {"boxes apart", box_at({0, 0, 0}, half), box_at({1.01f, 0, 0}, half), false},
        {"box corner into a face", box_at({0, 0, 0}, half), box_at({1.15f, 0, 0}, half, 45), true},
        {"box corner short of a face", box_at({0, 0, 0}, half), box_at({1.25f, 0, 0}, half, 45),
         false},
        // Only the axis across the two crossing edges separates these.
        {"edges crossing apart", box_at({0, 0, 0}, half, 0, 45), box_at({1.4642f, 0, 0}, half, 45),
         false},
        {"edges crossing through", box_at({0, 0, 0}, half, 0, 45),
         box_at({1.3642f, 0, 0}, half, 45), true},
        {"sphere beside a capsule", SphereShape{{0.9f, 0.5f, 0}, 0.3f},
         CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f}, false},
        {"sphere on a capsule", SphereShape{{0.7f, 0.5f, 0}, 0.3f},
         CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f}, true},
        {"capsules crossing apart", CapsuleShape{{-1, 0, 0}, {1, 0, 0}, 0.25f},
         CapsuleShape{{0, 0.55f, -1}, {0, 0.55f, 1}, 0.25f}, false},
        {"capsules crossing close", CapsuleShape{{-1, 0, 0}, {1, 0, 0}, 0.25f},
         CapsuleShape{{0, 0.45f, -1}, {0, 0.45f, 1}, 0.25f}, true},
        {"capsules side by side", CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.25f},
         CapsuleShape{{0.49f, -3, 0}, {0.49f, -0.9f, 0}, 0.25f}, true},
        // Along a box edge: 0.283 from it, the corner region decides.
        {"capsule past a box edge", CapsuleShape{{1.2f, 1.2f, -1}, {1.2f, 1.2f, 1}, 0.25f},
         box_at({0, 0, 0}, {1, 1, 1}), false},
        {"capsule grazing a box edge", CapsuleShape{{1.2f, 1.2f, -1}, {1.2f, 1.2f, 1}, 0.3f},
         box_at({0, 0, 0}, {1, 1, 1}), true},
        // Diagonal past the edge x = y = 1: nearest 0.354 away, a third of the way along.
        {"capsule diagonal past a box edge", CapsuleShape{{0, 2.5f, 0}, {3.5f, -1, 0}, 0.3f},
         box_at({0, 0, 0}, {1, 1, 1}), false},
        {"capsule diagonal over a box edge", CapsuleShape{{0, 2.5f, 0}, {3.5f, -1, 0}, 0.4f},
         box_at({0, 0, 0}, {1, 1, 1}), true},
        {"capsule through a box", CapsuleShape{{-3, 0, 0}, {3, 0, 0}, 0.1f},
         box_at({0, 0, 0}, {1, 1, 1}), true},
        {"capsule across a box end", CapsuleShape{{1.1f, -2, 0.9f}, {1.1f, 2, -3}, 0.2f},
         box_at({0, 0, 0}, {1, 1, 1}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapes_overlap(c.a, c.b), c.overlap);
        // The kinds of shape come in either order, so each pair is asked both ways and must not
        // depend on which comes first.
        EXPECT_EQ(shapes_overlap(c.b, c.a), c.overlap) << "the test is symmetric";
    }
}

TEST(ShapeContact, NormalPushesTheFirstShapeOutOfTheSecond) {
    auto ground = box_at({0, -0.5f, 0}, {5, 0.5f, 5});
    auto resting = shape_contact(SphereShape{{1, 0.4f, 2}, 0.5f}, ground);
    ASSERT_TRUE(resting);
    EXPECT_NEAR(glm::distance(resting->normal, Vec3(0, 1, 0)), 0, kTol);
    // The centre is 0.4 above the top and the radius is 0.5, so 0.1 is sunk in.
    EXPECT_NEAR(resting->depth, 0.1f, kTol);

    auto flipped = shape_contact(ground, SphereShape{{1, 0.4f, 2}, 0.5f});
    ASSERT_TRUE(flipped);
    // The normal belongs to the first argument: with the ground first it points down, out of the
    // ball. Mixing up the order would push bodies together.
    EXPECT_NEAR(glm::distance(flipped->normal, Vec3(0, -1, 0)), 0, kTol);

    // A centre sunk inside leaves through the nearest face.
    auto sunk = shape_contact(SphereShape{{4.8f, -0.5f, 0}, 0.5f}, ground);
    ASSERT_TRUE(sunk);
    // The centre is 0.2 from the +x side but 0.5 from the top, so the way out is sideways even
    // though this is the ground.
    EXPECT_NEAR(glm::distance(sunk->normal, Vec3(1, 0, 0)), 0, kTol);
    // The way to the face and then a full radius beyond it: 0.2 + 0.5.
    EXPECT_NEAR(sunk->depth, 0.7f, kTol);

    // Boxes separate along the axis of least overlap.
    auto stacked = shape_contact(box_at({0.1f, 0.9f, 0}, {0.5f, 0.5f, 0.5f}),
                                 box_at({0, 0, 0}, {0.5f, 0.5f, 0.5f}));
    ASSERT_TRUE(stacked);
    // The overlap is 0.9 along x, 0.1 along y and 1 along z, so the boxes part along y, and
    // upwards because the first box is the higher one.
    EXPECT_NEAR(glm::distance(stacked->normal, Vec3(0, 1, 0)), 0, kTol);
    EXPECT_NEAR(stacked->depth, 0.1f, kTol);

    // A capsule lying on the ground with its core inside is lifted straight up.
    auto lying = shape_contact(CapsuleShape{{-1, -0.05f, 0}, {1, -0.05f, 0}, 0.3f}, ground);
    ASSERT_TRUE(lying);
    EXPECT_NEAR(glm::distance(lying->normal, Vec3(0, 1, 0)), 0, kTol);
    // The core lies 0.05 below the top, so it has to rise by that and by its radius of 0.3.
    EXPECT_NEAR(lying->depth, 0.35f, kTol);
}

TEST(ShapeBounds, EncloseTurnedBoxesAndCapsules) {
    Bounds turned = shape_bounds(box_at({1, 0, 0}, {1, 1, 1}, 45));
    // Turned 45 degrees, the box reaches cos 45 + sin 45 = 1.414 from its centre along x. Its
    // height is unchanged, as the turn is about y.
    EXPECT_NEAR(turned.max.x, 1 + std::sqrt(2.0f), kTol);
    EXPECT_NEAR(turned.max.y, 1, kTol);
    Bounds cap = shape_bounds(CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f});
    // The box around both core ends, grown by the radius on every side: 1 + 0.5 along y, and 0.5
    // alone across.
    EXPECT_NEAR(glm::distance(cap.min, Vec3(-0.5f, -1.5f, -0.5f)), 0, kTol);
    EXPECT_NEAR(glm::distance(cap.max, Vec3(0.5f, 1.5f, 0.5f)), 0, kTol);
}

}  // namespace
