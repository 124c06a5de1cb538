// FakeNativeLocationUpdates: native location updates set by hand (headless script, desktop
// keys, tests). Fixes set while updates are requested are queued and delivered, in order, by
// the next dispatch(); fixes set while nothing is requested are dropped, as a device would.
// It passes every fix it is given: the request's interval and distance are only recorded.
//
// Main thread only.
#pragma once

#include <deque>
#include <optional>

#include "platform/location/native_location_updates.h"

namespace platform {

class FakeNativeLocationUpdates final : public NativeLocationUpdates {
  public:
    void request(int min_interval_ms, float min_distance_m, NativeFixCallback callback) override;
    void stop() override;
    void dispatch() override;

    // Queues a fix; one with a coordinate that is not a number or out of range is logged and
    // ignored.
    void set_fix(double latitude, double longitude);
    void set_no_fix();  // queues "the device has no location"

    bool requested() const { return requested_; }
    int min_interval_ms() const { return min_interval_ms_; }
    float min_distance_m() const { return min_distance_m_; }

  private:
    NativeFixCallback callback_;
    std::deque<std::optional<NativeFix>> queue_;
    bool requested_ = false;
    int generation_ = 0;  // bumped by request() and stop() so a callback calling them ends dispatch
    int min_interval_ms_ = 0;
    float min_distance_m_ = 0;
};

}  // namespace platform
