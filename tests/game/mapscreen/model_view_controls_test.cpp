// The model views' controls: a drag around a model on a turntable turns it by the swept angle
// about its vertical axis, a pinch moves its camera only within the limits, the pinch camera
// rises and sinks between its heights looking at its point, and the supply picture faces its
// target.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "game/mapscreen/camera_controller.h"
#include "game/mapscreen/supply_camera_controller.h"
#include "game/mapscreen/turntable_rotate.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class ViewWorld : public ::testing::Test {
  protected:
    ViewWorld() {
        engine::Log::set_stderr_enabled(false);
        camera = &world.create_object("Camera");
        camera->tag = "MainCamera";
        camera->add_component<engine::Camera>();
        camera->transform().set_position({0, 0, -10});
        model = &world.create_object("Model");
        world.step(kFrame);
    }
    // Two fingers `from` pixels apart moving to `to` apart in one frame.
    void pinch(float from, float to) {
        const engine::Vec2 c{540, 960};
        world.input().touch_down(0, c - engine::Vec2(from / 2, 0));
        world.input().touch_down(1, c + engine::Vec2(from / 2, 0));
        world.step(kFrame);
        world.input().touch_move(0, c - engine::Vec2(to / 2, 0));
        world.input().touch_move(1, c + engine::Vec2(to / 2, 0));
        world.step(kFrame);
        world.input().touch_up(0, c - engine::Vec2(to / 2, 0));
        world.input().touch_up(1, c + engine::Vec2(to / 2, 0));
        world.step(kFrame);
    }

    engine::World world;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* model = nullptr;
};

TEST_F(ViewWorld, ADragAroundTheModelTurnsItAboutItsVerticalAxisAndTheCompassFollows) {
    auto& turntable = model->add_component<game::TurntableRotate>();
    auto& compass = world.create_object("Compass");
    turntable.compass = &compass;
    world.step(kFrame);
    const engine::Vec2 s{540, 960};
    world.input().touch_down(0, s + engine::Vec2(300, 0));
    world.step(kFrame);
    world.input().touch_move(0, s + engine::Vec2(0, 300));
    world.step(kFrame);
    EXPECT_NEAR(model->transform().euler_angles().y, 90, 0.1);
    EXPECT_NEAR(compass.transform().local_euler_angles().z, 90, 0.1);
}

TEST_F(ViewWorld, ATurntablePinchMovesItsCameraWithinTheLimits) {
    auto& rig = world.create_object("Rig");
    rig.transform().set_local_position({0, 40, 12});
    rig.transform().set_local_euler_angles({50, 178, 0});
    auto& turntable = model->add_component<game::TurntableRotate>();
    turntable.thisCameraTran = &rig;
    world.step(kFrame);
    struct Case {
        float from, to;
        float x, height;
    };
    // k = (from - to) x 0.5; Y lands on 176 and Z on 9 at each pinch.
    for (const Case c : {Case{400, 380, 60, 50}, Case{400, 200, 62, 69}, Case{200, 600, 38, 15}}) {
        pinch(c.from, c.to);
        const engine::Vec3 angles = rig.transform().local_euler_angles();
        EXPECT_NEAR(angles.x, c.x, 0.05) << c.from << " to " << c.to;
        EXPECT_NEAR(angles.y, 176, 0.05);
        EXPECT_NEAR(rig.transform().local_position().y, c.height, 1e-3);
        EXPECT_NEAR(rig.transform().local_position().z, 9, 1e-3);
    }
}

TEST_F(ViewWorld, ThePinchCameraRisesAndSinksBetweenItsHeightsLookingAtItsPoint) {
    auto& control = model->add_component<game::CameraController>();
    camera->transform().set_position({0, 30, -10});
    control.thisCamera = camera;
    control.traget = model;
    world.step(kFrame);
    pinch(400, 360);  // closing: up by 20
    EXPECT_NEAR(camera->transform().position().y, 50, 1e-3);
    pinch(400, 0);
    EXPECT_NEAR(camera->transform().position().y, 69, 1e-3);
    pinch(0, 400);
    EXPECT_NEAR(camera->transform().position().y, 15, 1e-3);
    const engine::Vec3 to_point = glm::normalize(-camera->transform().position());
    EXPECT_NEAR(glm::dot(camera->transform().forward(), to_point), 1, 1e-4);
}

TEST_F(ViewWorld, TheSupplyPictureFacesItsTarget) {
    auto& picture = world.create_object("Picture");
    picture.transform().set_position({5, 0, 5});
    picture.add_component<game::SupplyCameraController>().target = camera;
    world.step(kFrame);
    const engine::Vec3 to_camera =
        glm::normalize(camera->transform().position() - picture.transform().position());
    EXPECT_NEAR(glm::dot(picture.transform().forward(), to_camera), 1, 1e-4);
}

}  // namespace
