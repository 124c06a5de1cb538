/*
 * Checks readings set by hand before storing them; a rejected one leaves the previous value in
 * place. Setters store whether or not the sensor is enabled, so a reading set while disabled shows
 * once it is enabled.
 */
#include "platform/sensors/fake_motion_sensor.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

#include "engine/log.h"

namespace platform {
namespace {

// Reads the value as consecutive floats, so components must not exceed what T holds: 3 for a
// vector, 4 for a quaternion.
template <typename T>
bool all_finite(const T& value, int components) {
    const float* p = glm::value_ptr(value);
    for (int i = 0; i < components; ++i) {
        if (!std::isfinite(p[i])) return false;
    }
    return true;
}

}  // namespace

void FakeMotionSensor::set_user_acceleration(engine::Vec3 g) {
    if (!all_finite(g, 3)) {
        engine::Log::warning("Fake motion sensor: ignored an acceleration that is not a number");
        return;
    }
    acceleration_ = g;
}

void FakeMotionSensor::set_attitude(engine::Quat attitude) {
    // A length near zero has no direction to normalize. Any other length is accepted and scaled to
    // 1, so a quaternion of length 2 keeps its rotation.
    if (!all_finite(attitude, 4) || glm::length(attitude) < 1e-6f) {
        engine::Log::warning("Fake motion sensor: ignored an attitude that is not a rotation");
        return;
    }
    attitude_ = glm::normalize(attitude);
}

void FakeMotionSensor::set_rotation_rate(engine::Vec3 radians_per_second) {
    if (!all_finite(radians_per_second, 3)) {
        engine::Log::warning("Fake motion sensor: ignored a rotation rate that is not finite");
        return;
    }
    rotation_rate_ = radians_per_second;
}

}  // namespace platform
