/*
 * Compares each fix with the last one passed on, not the last one seen. Small moves therefore add
 * up: with a 10 m minimum and steps of 4 m in one direction, the third step passes at 12 m.
 */
#include "platform/location/update_filter.h"

#include <cmath>

namespace platform {

bool UpdateFilter::within_accuracy(const LocationFix& fix) const {
    // An accuracy that is not a finite, non-negative radius is unknown, never good enough.
    const double accuracy = fix.horizontal_accuracy;
    // Dereferences the limit, so callers must first check that one is set, as accept does.
    return std::isfinite(accuracy) && accuracy >= 0 && accuracy <= *limits_.accuracy_limit_m;
}

bool UpdateFilter::accept(const LocationFix& fix, double time_s) {
    bool pass = !last_.has_value();
    if (!pass && time_s - last_time_s_ >= limits_.min_interval_s) {
        const double moved =
            ground_distance_m(last_->latitude, last_->longitude, fix.latitude, fix.longitude);
        const bool crossed =
            limits_.accuracy_limit_m && within_accuracy(fix) != within_accuracy(*last_);
        pass = moved >= limits_.min_distance_m || crossed;
    }
    if (pass) {
        last_ = fix;
        last_time_s_ = time_s;
    }
    return pass;
}

}  // namespace platform
