// Compass: the device's heading, for turning the avatar to where the player faces. Degrees
// clockwise from north in [0, 360); both headings read 0 while the compass is disabled, as on
// a phone. Main thread only.
#pragma once

namespace platform {

class Compass {
  public:
    virtual ~Compass() = default;

    virtual void set_enabled(bool enabled) = 0;
    virtual bool enabled() const = 0;

    virtual float magnetic_heading() const = 0;  // relative to magnetic north
    virtual float true_heading() const = 0;      // relative to geographic north
};

}  // namespace platform
