// FakeMotionSensor: a motion sensor set by hand; the desktop client makes jolts from keys,
// tests set readings directly. Main thread only.
#pragma once

#include "platform/sensors/motion_sensor.h"

namespace platform {

class FakeMotionSensor final : public MotionSensor {
  public:
    void set_enabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void set_update_interval(float seconds) override { update_interval_ = seconds; }
    float update_interval() const override { return update_interval_; }

    engine::Vec3 user_acceleration() const override {
        return enabled_ ? acceleration_ : engine::Vec3(0.0f);
    }
    engine::Quat attitude() const override {
        return enabled_ ? attitude_ : engine::quat_identity();
    }
    engine::Vec3 rotation_rate_unbiased() const override {
        return enabled_ ? rotation_rate_ : engine::Vec3(0.0f);
    }

    // Readings with a component that is not finite are logged and ignored.
    void set_user_acceleration(engine::Vec3 g);
    void set_attitude(engine::Quat attitude);
    void set_rotation_rate(engine::Vec3 radians_per_second);

  private:
    bool enabled_ = false;
    float update_interval_ = 0.0f;
    engine::Vec3 acceleration_{0.0f};
    engine::Quat attitude_ = engine::quat_identity();
    engine::Vec3 rotation_rate_{0.0f};
};

}  // namespace platform
