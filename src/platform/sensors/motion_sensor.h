// MotionSensor: the device's motion as the avatar needs it: user acceleration (gravity taken
// out), in g along the device axes (x right, y up the screen, z out of the screen), for the
// jolt step; and the gyroscope's attitude. Both read zero / identity while disabled.
// Main thread only.
#pragma once

#include "engine/math.h"

namespace platform {

class MotionSensor {
  public:
    virtual ~MotionSensor() = default;

    virtual void set_enabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void set_update_interval(float seconds) = 0;  // how often the sensor samples
    virtual float update_interval() const = 0;

    virtual engine::Vec3 user_acceleration() const = 0;  // g
    virtual engine::Quat attitude() const = 0;
    // The gyroscope's rotation rate about the device axes with its drift taken out, in
    // radians per second; zero while disabled.
    virtual engine::Vec3 rotation_rate_unbiased() const = 0;
};

}  // namespace platform
