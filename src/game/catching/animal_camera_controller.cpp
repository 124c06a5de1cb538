#include "game/catching/animal_camera_controller.h"

#include "engine/world.h"
#include "game/location/location_devices.h"

namespace game {
namespace {

platform::MotionSensor* gyroscope(engine::World& world) {
    auto* devices = world.find_service<LocationDevices>();
    return devices ? devices->motion.get() : nullptr;
}

}  // namespace

void AnimalCameraController::start() {
    if (auto* gyro = gyroscope(world())) {
        gyro->set_enabled(true);
        gyro->set_update_interval(0.1f);
    }
}

void AnimalCameraController::update() {
    auto* gyro = gyroscope(world());
    if (!gyro) return;
    // The rate is taken as this frame's degrees, unscaled by the frame time.
    engine::Vec3 rate = gyro->rotation_rate_unbiased();
    transform().rotate({-rate.x, -rate.y, 0});
    temp = transform().euler_angles();
    transform().set_euler_angles({temp.x, temp.y, 0});
}

}  // namespace game
