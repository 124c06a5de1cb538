/*
 * Plays the part of a location service whose fixes are set by hand. The status is worked out on
 * each call from whether the service was started, a forced status and whether a fix was given, so
 * a fix set before `start` makes it Running as soon as it starts.
 */
#include "platform/location/fake/fake_location_service.h"

#include <cmath>
#include <string>

#include "engine/log.h"

namespace platform {

void FakeLocationService::start(float desired_accuracy_m, float update_distance_m) {
    started_ = true;
    desired_accuracy_m_ = desired_accuracy_m;
    update_distance_m_ = update_distance_m;
}

LocationServiceStatus FakeLocationService::status() const {
    if (!started_) return LocationServiceStatus::Stopped;
    if (forced_status_) return *forced_status_;
    return has_fix_ ? LocationServiceStatus::Running : LocationServiceStatus::Initializing;
}

void FakeLocationService::set_fix(double latitude, double longitude, double accuracy_m) {
    if (!is_valid_coordinate(latitude, longitude)) {
        engine::Log::warning("Fake location: ignored a fix with an invalid coordinate (" +
                             coordinate_text(latitude, longitude) + ")");
        return;
    }
    // Written as a negation so that NaN is refused as well, since every comparison with NaN is
    // false; infinity is caught by the second test.
    if (!(accuracy_m >= 0.0) || !std::isfinite(accuracy_m)) {
        engine::Log::warning("Fake location: ignored a fix with an invalid accuracy (" +
                             std::to_string(accuracy_m) + " m)");
        return;
    }
    // The time comes from the `utc_now_` clock. Clearing the forced status lets a new fix bring a
    // started service back to Running.
    fix_ = LocationFix{latitude, longitude, 0.0, accuracy_m, utc_now_()};
    has_fix_ = true;
    forced_status_.reset();
}

}  // namespace platform
