/*
 * Keeps a true heading and derives the magnetic one from it, both wrapped. Turning goes through
 * set_heading, so it gets the same check and wrapping.
 */
#include "platform/sensors/fake_compass.h"

#include <cmath>
#include <string>

#include "engine/log.h"

namespace platform {
namespace {

float wrap_degrees(float degrees) {
    // fmod keeps the sign: 725 gives 5, while -90 stays -90 and becomes 270 on the next line.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;  // -1e-9 wraps to 360 in float
}

}  // namespace

void FakeCompass::set_heading(float true_degrees, float declination_degrees) {
    if (!std::isfinite(true_degrees) || !std::isfinite(declination_degrees)) {
        engine::Log::warning("Fake compass: ignored a heading that is not a number (" +
                             std::to_string(true_degrees) + ", declination " +
                             std::to_string(declination_degrees) + ")");
        return;
    }
    true_ = wrap_degrees(true_degrees);
    declination_ = declination_degrees;
    magnetic_ = wrap_degrees(true_degrees - declination_degrees);
}

void FakeCompass::turn(float degrees) {
    // Starts from the stored heading, not true_heading(), so turning also works while the compass
    // is disabled.
    set_heading(true_ + degrees, declination_);
}

}  // namespace platform
