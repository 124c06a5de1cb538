// Ray casts and overlap queries of the Physics service against collider components.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "physics_fixtures.h"

namespace {

using namespace engine;
using namespace physics_test;

// Hits are reduced to object names in the order they came, so one comparison checks both which
// colliders a ray met and how they were sorted. The tests build small scenes with the shared
// fixtures and ask the physics service directly, mostly without stepping the world, so a query has
// to see colliders and their changes at once. Filters by distance, layer, trigger flag and enabled
// state are checked by which shape becomes the nearest. The last test covers the layer names and
// masks those filters rest on.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.object().name);
    return out;
}

// Three shapes in a row along +z from the origin: a box face at 5, a capsule at 7.5, a sphere at 9.
struct RowOfShapes : ::testing::Test {
    // The world comes first because the members below are initialised from it, in declaration
    // order. The shapes are created far, near, middle, so creation order cannot pass for distance
    // order.
    World world;
    Physics& physics = world.service<Physics>();
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    SphereCollider& far_sphere = sphere(world, "sphere", {0, 0, 10}, 1);
    BoxCollider& near_box = box(world, "box", {0, 0, 6}, {2, 2, 2});
    CapsuleCollider& middle_capsule = capsule(world, "capsule", {0, 0, 8}, 0.5f, 3);
};

TEST_F(RowOfShapes, NearestHitWithPointNormalAndDistance) {
    auto hit = physics.raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near_box);
    EXPECT_FLOAT_EQ(hit->distance, 5);
    EXPECT_EQ(hit->point, Vec3(0, 0, 5));
    EXPECT_EQ(hit->normal, Vec3(0, 0, -1));
    EXPECT_EQ(names(physics.raycast_all(ray)),
              (std::vector<std::string>{"box", "capsule", "sphere"}));
}

TEST_F(RowOfShapes, MaxDistanceLayersAndTriggersFilterHits) {
    EXPECT_FALSE(physics.raycast(ray, 4.9f));
    // The limit of 8 keeps the hits at 5 and 7.5 and drops the sphere at 9.
    EXPECT_EQ(names(physics.raycast_all(ray, 8)), (std::vector<std::string>{"box", "capsule"}));

    int hidden = Layers::add("PhysicsTestHidden");
    near_box.object().layer = hidden;
    EXPECT_EQ(physics.raycast(ray, Physics::kInfinity, ~LayerMask::of(hidden))->collider,
              &middle_capsule);
    EXPECT_EQ(physics.raycast(ray, Physics::kInfinity, LayerMask::get_mask({"PhysicsTestHidden"}))
                  ->collider,
              &near_box);

    near_box.object().layer = Layers::kIgnoreRaycast;
    EXPECT_EQ(physics.raycast(ray)->collider, &middle_capsule)
        << "the default mask leaves Ignore Raycast out";
    EXPECT_EQ(physics.raycast(ray, Physics::kInfinity, LayerMask::everything())->collider,
              &near_box);

    // The box is still on the Ignore Raycast layer here, so the capsule is nearest. Triggers count
    // by default; passing false as the last argument skips it and leaves the sphere.
    middle_capsule.set_is_trigger(true);
    EXPECT_EQ(physics.raycast(ray)->collider, &middle_capsule);
    EXPECT_EQ(
        physics.raycast(ray, Physics::kInfinity, LayerMask::default_raycast(), false)->collider,
        &far_sphere);
}

TEST_F(RowOfShapes, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    near_box.set_enabled(false);
    EXPECT_EQ(physics.raycast(ray)->collider, &middle_capsule);
    middle_capsule.object().set_active(false);
    EXPECT_EQ(physics.raycast(ray)->collider, &far_sphere);
    // Unlike disabling and deactivating, which the casts above see at once, destroying is
    // deferred, so a step is run before the next cast.
    world.destroy(far_sphere.object());
    world.step(1.0f / 60);
    EXPECT_FALSE(physics.raycast(ray));
    near_box.set_enabled(true);
    middle_capsule.object().set_active(true);
    EXPECT_EQ(names(physics.raycast_all(ray)), (std::vector<std::string>{"box", "capsule"}));
}

TEST(PhysicsQueries, CollidersFollowParentTransformAndScale) {
    World world;
    auto& physics = world.service<Physics>();
    auto& parent = world.create_object("parent");
    parent.transform().set_position({0, 0, 10});
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = world.create_object("child", &parent);
    // The parent's scale doubles the offset, putting the child at (2, 0, 10). The radius becomes 1
    // and the centre shifts to z = 9, so the ray enters at 9 - 1 = 8.
    child.transform().set_local_position({1, 0, 0});
    auto& ball = child.add_component<SphereCollider>();
    ball.set_radius(0.5f);
    ball.set_center({0, 0, -0.5f});  // local: scaled to -1 in the world

    auto hit = physics.raycast(Ray({2, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-4f) << "centre (2, 0, 9), radius 1";

    parent.transform().set_euler_angles({0, 90, 0});  // +x turns to -z: the child sits at (0, 0, 8)
    // The collider's own centre offset turns too, from -z to -x, moving the ball to x = -1. That
    // is 3 from this ray, more than its radius of 1.
    EXPECT_FALSE(physics.raycast(Ray({2, 0, 0}, {0, 0, 1})));
    hit = physics.raycast(Ray({-1, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, 1e-4f) << "centre (-1, 0, 8) after the turn";
}

TEST(PhysicsQueries, RayFromInsideAReachVolumeHitsWhatLiesBeyond) {
    World world;
    auto& physics = world.service<Physics>();
    sphere(world, "reach", {0, 0, 0}, 5, true);
    auto& target = box(world, "target", {0, 0, 8}, {1, 1, 1});
    // The ray starts inside the trigger sphere, which is not reported although triggers count by
    // default; the hit is the box face at 7.5.
    EXPECT_EQ(physics.raycast(Ray({0, 0, 0}, {0, 0, 1}))->collider, &target);
    EXPECT_FALSE(physics.raycast(Ray({0, 0, 0}, {0, 0, 0})))
        << "a ray without direction hits nothing";
}

TEST(PhysicsQueries, OverlapSphereFindsTouchingColliders) {
    World world;
    auto& physics = world.service<Physics>();
    // Touching is judged by surfaces, not centres: 1.5 is under 1 + 0.6, the ground's top lies 0.5
    // below the origin, and 3 is under 1 + 2.2. The far ball is about 8.7 away, against a reach of
    // 2.
    auto& near_ball = sphere(world, "near", {1.5f, 0, 0}, 0.6f);
    auto& ground = box(world, "ground", {0, -1, 0}, {10, 1, 10});
    auto& reach = sphere(world, "reach", {0, 0, 3}, 2.2f, true);
    sphere(world, "far", {5, 5, 5}, 1);
    auto found = physics.overlap_sphere({0, 0, 0}, 1);
    // Sorting both lists by address makes the comparison independent of the order in which the
    // query finds colliders.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> expected{&near_ball, &ground, &reach};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(physics.overlap_sphere({0, 0, 0}, 1, LayerMask::everything(), false).size(), 2u);
}

TEST(Layers, NamesIndicesAndMasks) {
    EXPECT_EQ(Layers::name_to_layer("Default"), 0);
    EXPECT_EQ(Layers::name_to_layer("UI"), 5);
    int pet = Layers::add("PhysicsTestPet");
    int player = Layers::add("PhysicsTestPlayer");
    EXPECT_GE(pet, 8);
    EXPECT_NE(pet, player);
    EXPECT_EQ(Layers::add("PhysicsTestPet"), pet) << "adding a known name keeps its index";
    EXPECT_EQ(Layers::layer_to_name(player), "PhysicsTestPlayer");
    // Each name sets the bit of its index, so "UI" at 5 contributes 32.
    EXPECT_EQ(LayerMask::get_mask({"PhysicsTestPet", "UI"}).value, (1u << pet) | (1u << 5));

    Log::set_stderr_enabled(false);
    // Old messages are cleared so that the check below can only match the warning from this
    // lookup. An unknown name adds no bit to the mask.
    Log::clear_recent();
    EXPECT_EQ(LayerMask::get_mask({"NoSuchLayer"}).value, 0u);
    EXPECT_TRUE(Log::contains("NoSuchLayer"));
    EXPECT_EQ(Layers::name_to_layer("NoSuchLayer"), -1);
    // Even the full mask holds only indices 0 to 31, so the values just outside that range are
    // refused.
    EXPECT_FALSE(LayerMask::everything().contains(32));
    EXPECT_FALSE(LayerMask::everything().contains(-1));
}

}  // namespace
