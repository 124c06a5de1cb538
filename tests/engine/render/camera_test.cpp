// Camera projection both ways, rays through tap points, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/world.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

// The position is set before look_at because the direction to the target depends on where the
// camera stands.
Camera& add_camera(engine::World& world, const char* name, Vec3 position, Vec3 look_at) {
    auto& o = world.create_object(name);
    o.transform().set_position(position);
    o.transform().look_at(look_at);
    return o.add_component<Camera>();
}

TEST(Camera, ProjectsKnownPointsWithTheOriginBottomLeft) {
    engine::World world;
    world.screen().resize(1000, 500);
    auto& camera = add_camera(world, "cam", {0, 0, 0}, {0, 0, 1});
    camera.field_of_view = 90;  // tan(45°) = 1: the screen spans ±depth vertically
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // The screen is 1000 by 500, so the aspect is 2 and at depth 4 the view reaches 8 sideways and
    // 4 up. The point (1, -1, 4) therefore lands at x = 500 + 500 / 8 = 562.5 and y = 250 - 250 /
    // 4 = 187.5. The third screen value is the depth.
    const Case cases[] = {
        {{0, 0, 5}, {500, 250, 5}},  // straight ahead: the centre
        {{0, 2, 2}, {500, 500, 2}},  // up: the top edge
        {{-4, 0, 2}, {0, 250, 2}},   // left by twice the depth at aspect 2: the left edge
        {{1, -1, 4}, {562.5f, 187.5f, 4}}, {{0, 0, -3}, {500, 250, -3}},  // behind: negative depth
    };
    for (const auto& c : cases) {
        Vec3 s = camera.world_to_screen_point(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    }
}

TEST(Camera, ScreenPointsAndRaysRoundTripFromATiltedCamera) {
    engine::World world;
    world.screen().resize(1080, 1920);
    auto& camera = add_camera(world, "cam", {3, 12, -15}, {0, 0, 4});
    camera.field_of_view = 50;
    const Vec3 points[] = {{0, 0, 4}, {2, 0, 0}, {-6, 1, 10}, {5, 3, 2}, {0.5f, -1, 7}};
    for (Vec3 p : points) {
        Vec3 s = camera.world_to_screen_point(p);
        // The way back uses the depth in s.z, and the ray check below expects the point ahead of
        // the camera.
        ASSERT_GT(s.z, 0);
        Vec3 back = camera.screen_to_world_point(s.x, s.y, s.z);
        EXPECT_LT(glm::distance(back, p), 1e-3f);

        engine::Ray ray = camera.screen_point_to_ray({s.x, s.y});
        // The ray starts on the near plane and passes through the point.
        EXPECT_NEAR(
            glm::dot(ray.origin - camera.transform().position(), camera.transform().forward()),
            camera.near_clip, 1e-4);
        Vec3 to_point = p - ray.origin;
        // Subtracting the part of to_point that runs along the ray leaves its perpendicular
        // distance. This holds only for a direction of unit length.
        Vec3 off_ray = to_point - ray.direction * glm::dot(to_point, ray.direction);
        EXPECT_LT(glm::length(off_ray), 1e-3f);
        EXPECT_GT(glm::dot(to_point, ray.direction), 0);
    }
    // The screen centre looks along the camera's forward.
    engine::Ray centre = camera.screen_point_to_ray({540, 960});
    EXPECT_GT(glm::dot(centre.direction, camera.transform().forward()), 0.9999f);
}

TEST(Camera, MainIsTheEnabledTaggedOneElseTheFirstEnabled) {
    engine::World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    auto& first = add_camera(world, "first", {0, 0, 0}, {0, 0, 1});
    auto& second = add_camera(world, "second", {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(world), &first);

    // The tag beats the order of creation, but only while the camera is enabled and its object
    // active; each condition is switched off in turn below.
    second.object().tag = "MainCamera";
    EXPECT_EQ(Camera::main(world), &second);
    second.set_enabled(false);
    EXPECT_EQ(Camera::main(world), &first);
    second.set_enabled(true);
    second.object().set_active(false);
    EXPECT_EQ(Camera::main(world), &first);
    first.set_enabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);

    second.object().set_active(true);
    first.set_enabled(true);
    first.depth = 2;
    second.depth = -1;
    // Sorted by ascending depth, so second with -1 comes before first with 2 although it was
    // created later.
    EXPECT_EQ(Camera::all(world), (std::vector<Camera*>{&second, &first}));
    // The tagged camera would still be the main one here, so its removal must have taken effect
    // after the step.
    world.destroy(second.object());
    world.step(1.0f / 60);
    EXPECT_EQ(Camera::main(world), &first);
}

}  // namespace
