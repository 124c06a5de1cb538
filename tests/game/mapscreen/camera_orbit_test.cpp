// The map camera's orbit: where it stands for a heading and a distance, drags that turn it
// (also across the wrap of the pointer angle, and not while magic boots are on), pinches and
// the wheel that zoom it within its limits, the pointer over the interface and the reset.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "game/mapscreen/camera_orbit.h"
#include "game/state/game_data_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kMin = 10, kMax = 60;  // a span of 50: one zoom step is 2 units

class OrbitWorld : public ::testing::Test {
  protected:
    OrbitWorld() {
        engine::Log::set_stderr_enabled(false);
        auto opened = engine::Preferences::open_in_memory();
        world.set_preferences(std::shared_ptr<engine::Preferences>(std::move(opened.value())));
        target = &world.create_object("Avatar");
        target->transform().set_position({10, 0, 20});
        auto& camera_object = world.create_object("MapCamera");
        camera_object.tag = "MainCamera";
        camera = &camera_object.add_component<engine::Camera>();
        orbit = &camera_object.add_component<game::CameraOrbit>();
        orbit->target = target;
        orbit->distance = 30;
        orbit->distanceMin = kMin;
        orbit->distanceMax = kMax;
        orbit->yMinLimit = 30;
        orbit->yMaxLimit = 70;
        world.step(kFrame);
    }

    engine::Vec2 target_on_screen() const {
        const engine::Vec3 s = camera->world_to_screen_point(target->transform().position());
        return {s.x, s.y};
    }
    // One finger from `from` to `to` around the target's screen point, in `steps` moves.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 20) {
        const engine::Vec2 s = target_on_screen();
        world.input().touch_down(0, s + from);
        world.step(kFrame);
        for (int i = 1; i <= steps; ++i) {
            world.input().touch_move(0, s + from + (to - from) * (float(i) / float(steps)));
            world.step(kFrame);
        }
        world.input().touch_up(0, s + to);
        world.step(kFrame);
    }
    // Two fingers `spread` pixels apart for a first frame, then at each of `spreads`.
    void pinch(std::initializer_list<float> spreads) {
        const engine::Vec2 c{540, 960};
        bool down = false;
        engine::Vec2 a, b;
        for (float spread : spreads) {
            a = c - engine::Vec2(spread / 2, 0);
            b = c + engine::Vec2(spread / 2, 0);
            if (!down) {
                world.input().touch_down(0, a);
                world.input().touch_down(1, b);
                down = true;
            } else {
                world.input().touch_move(0, a);
                world.input().touch_move(1, b);
            }
            world.step(kFrame);
        }
        world.input().touch_up(0, a);
        world.input().touch_up(1, b);
        world.step(kFrame);
    }

    engine::World world;
    engine::SceneObject* target = nullptr;
    engine::Camera* camera = nullptr;
    game::CameraOrbit* orbit = nullptr;
};

TEST_F(OrbitWorld, StandsBehindAndAboveTheTargetAtTheTiltOfItsDistanceLookingAtIt) {
    const engine::Vec3 at = camera->transform().position();
    const engine::Vec3 from_target = at - target->transform().position();
    EXPECT_NEAR(glm::length(from_target), 30, 1e-3);
    // Heading 0: south of the target (smaller z); tilt 30 + (20 / 50) * 40 = 46 degrees.
    EXPECT_NEAR(from_target.x, 0, 1e-3);
    EXPECT_LT(from_target.z, 0);
    EXPECT_NEAR(std::asin(from_target.y / 30) * engine::kRad2Deg, 46, 1e-2);
    EXPECT_NEAR(orbit->EvaluateCurrentHeight(), 46, 1e-3);
    const engine::Vec2 s = target_on_screen();
    EXPECT_NEAR(s.x, 540, 0.5);
    EXPECT_NEAR(s.y, 960, 0.5);

    orbit->zoomCurve = [](float t) { return t * t; };
    EXPECT_NEAR(orbit->EvaluateCurrentHeight(), 30 + 0.16f * 40, 1e-3);
}

TEST_F(OrbitWorld, ADragAroundTheTargetTurnsTheCameraByTheSweptAngleAndFollowsTheTarget) {
    // From right of the target to above it: a quarter turn of the pointer, counter-clockwise.
    // The first move only anchors the angle: one of the 20 steps is not turned.
    drag({300, 0}, {0, 300});
    EXPECT_NEAR(orbit->currentAngle, 90, 5);
    EXPECT_EQ(orbit->prevAngle, game::CameraOrbit::kNoAngle);
    const engine::Vec3 from_target =
        camera->transform().position() - target->transform().position();
    EXPECT_LT(from_target.x, -20);  // about heading 90 the camera stands west of the target
    EXPECT_NEAR(from_target.z, 0, 3);

    target->transform().set_position({50, 0, 20});
    world.step(kFrame);
    EXPECT_NEAR(glm::length(camera->transform().position() - engine::Vec3(50, 0, 20)), 30, 1e-3);
}

TEST_F(OrbitWorld, ADragAcrossTheWrapOfThePointerAngleTurnsALittleNotAFullTurn) {
    // Left of the target the pointer angle passes from just above 0 to just below 360.
    drag({-300, -40}, {-300, 40}, 8);
    EXPECT_GT(orbit->currentAngle, -20);
    EXPECT_LT(orbit->currentAngle, 0);
}

TEST_F(OrbitWorld, WithMagicBootsOnADragDoesNotTurnButAPinchStillZooms) {
    game::GameDataManager::Instance(world)->IsUseMagicBoots = true;
    drag({300, 0}, {0, 300});
    EXPECT_EQ(orbit->currentAngle, 0);
    pinch({200, 300, 400});  // fingers apart: nearer
    EXPECT_LT(orbit->distance, 30);
}

TEST_F(OrbitWorld, APinchStepsAtMostOneFiftiethOfTheSpanPerUpdateAndStaysWithinTheLimits) {
    // The first update compares with the distance the last pinch left (none yet: 0), so it is
    // one step out even though the fingers did not move.
    pinch({200});
    EXPECT_NEAR(orbit->distance, 28, 1e-3);
    // The next starts at the 200 left before: no step; then apart, nearer by one step each.
    pinch({200, 400, 600});
    EXPECT_NEAR(orbit->distance, 24, 1e-3);
    for (int i = 0; i < 30; ++i) pinch({600, 500, 400, 300, 200});  // together: farther
    EXPECT_EQ(orbit->distance, kMax);
    for (int i = 0; i < 30; ++i) pinch({200, 300, 400, 500, 600});
    EXPECT_EQ(orbit->distance, kMin);
}

TEST_F(OrbitWorld, TheWheelZoomsInAwayFromTheUserAndTheTiltFollows) {
    world.input().add_scroll(2);
    world.step(kFrame);
    EXPECT_NEAR(orbit->distance, 26, 1e-3);
    EXPECT_NEAR(orbit->EvaluateCurrentHeight(), 30 + (16.0f / 50) * 40, 1e-3);
    world.input().add_scroll(-100);
    world.step(kFrame);
    EXPECT_EQ(orbit->distance, kMax);
}

TEST_F(OrbitWorld, InputOverTheInterfaceDoesNotMoveTheCameraAndResetTurnsItBack) {
    world.input().set_pointer_over_ui_query([](engine::Vec2) { return true; });
    drag({300, 0}, {0, 300});
    world.input().add_scroll(3);
    world.step(kFrame);
    EXPECT_EQ(orbit->currentAngle, 0);
    EXPECT_EQ(orbit->distance, 30);

    world.input().set_pointer_over_ui_query({});
    drag({300, 0}, {0, 300});
    ASSERT_NE(orbit->currentAngle, 0);
    EXPECT_TRUE(world.call_operation("CameraOrbit.Reset"));
    world.step(kFrame);
    EXPECT_EQ(orbit->currentAngle, 0);
    EXPECT_LT((camera->transform().position() - target->transform().position()).z, 0);
}

}  // namespace
