// FakeCompass: a compass set by hand; the desktop client turns it with keys, tests set it
// directly. Main thread only.
#pragma once

#include "platform/sensors/compass.h"

namespace platform {

class FakeCompass final : public Compass {
  public:
    void set_enabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    float magnetic_heading() const override { return enabled_ ? magnetic_ : 0.0f; }
    float true_heading() const override { return enabled_ ? true_ : 0.0f; }

    // Sets the true heading; the magnetic one is `declination` degrees less (east positive).
    // Angles are wrapped into [0, 360); a value that is not finite is logged and ignored.
    void set_heading(float true_degrees, float declination_degrees = 0.0f);
    void turn(float degrees);  // adds to the current heading (keys held down)

  private:
    bool enabled_ = false;
    float true_ = 0.0f;
    float magnetic_ = 0.0f;
    float declination_ = 0.0f;
};

}  // namespace platform
