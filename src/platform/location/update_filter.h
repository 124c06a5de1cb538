// UpdateFilter: decides which fixes of a stream a source passes on, the way a device honours
// "at most every N ms, only after moving M metres". Both limits must be met; the first fix
// always passes. With an accuracy limit, a fix that crosses it (good after weak, or weak after
// good) passes even without moving, so a change of signal quality is never held back.
// A plain value, owned by one source on one thread.
#pragma once

#include <optional>

#include "platform/location/location_fix.h"

namespace platform {

struct UpdateLimits {
    double min_interval_s = 0.0;
    double min_distance_m = 0.0;
    std::optional<double> accuracy_limit_m;
};

class UpdateFilter {
  public:
    explicit UpdateFilter(UpdateLimits limits = {}) : limits_(limits) {}

    // True when `fix`, observed at `time_s` seconds of the source's clock, is to be passed on;
    // it then becomes the reference for the next decision.
    bool accept(const LocationFix& fix, double time_s);

  private:
    bool within_accuracy(const LocationFix& fix) const;

    UpdateLimits limits_;
    std::optional<LocationFix> last_;
    double last_time_s_ = 0.0;
};

}  // namespace platform
