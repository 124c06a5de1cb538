// FakeLocationService: a polled location service set by hand: the headless script's `fix` and
// `gps` commands, the desktop keys and the tests drive it. Its status follows the real one:
// Stopped until started, then Initializing until a fix is set, then Running; set_status()
// forces a status (gps off / initializing / failed) until the next fix.
//
// Main thread only.
#pragma once

#include <optional>
#include <utility>

#include "platform/location/location_service.h"
#include "platform/location/utc_clock.h"

namespace platform {

class FakeLocationService final : public LocationService {
  public:
    static constexpr double kDefaultAccuracy = 5.0;  // metres, a clear sky

    explicit FakeLocationService(UtcClock utc_now) : utc_now_(std::move(utc_now)) {}

    void start(float desired_accuracy_m, float update_distance_m) override;
    void stop() override { started_ = false; }
    LocationServiceStatus status() const override;
    bool is_enabled_by_user() const override { return enabled_by_user_; }
    LocationFix last_fix() const override { return fix_; }
    void poll() override {}

    // A new last fix, stamped with the clock's now, altitude 0. A coordinate that is not a
    // number or out of range, or an accuracy that is negative or not a number, is logged and
    // ignored.
    void set_fix(double latitude, double longitude, double accuracy_m = kDefaultAccuracy);
    void set_status(LocationServiceStatus status) { forced_status_ = status; }
    void set_enabled_by_user(bool enabled) { enabled_by_user_ = enabled; }

    bool started() const { return started_; }
    float desired_accuracy_m() const { return desired_accuracy_m_; }
    float update_distance_m() const { return update_distance_m_; }

  private:
    UtcClock utc_now_;
    LocationFix fix_;
    bool has_fix_ = false;
    bool started_ = false;
    bool enabled_by_user_ = true;
    std::optional<LocationServiceStatus> forced_status_;
    float desired_accuracy_m_ = 0;
    float update_distance_m_ = 0;
};

}  // namespace platform
