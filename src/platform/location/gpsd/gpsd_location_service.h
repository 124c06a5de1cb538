// GpsdLocationService: the polled location service backed by a gpsd daemon (libgps).
//
// A worker thread connects to gpsd, watches its JSON reports and publishes the newest fix and
// status under a mutex; poll() on the main thread takes them over without waiting (when the
// worker is mid-publish, the frame keeps the previous copy). Status is Initializing until a 2D
// or 3D fix arrives, Running with fixes (back to Initializing if gpsd loses the fix), Failed
// while gpsd cannot be reached; the worker then retries with a doubling back-off. Fixes with an
// unusable coordinate are dropped with a log line. The worker's log lines are written from
// poll(), on the main thread.
//
// The desktop has no per-game location switch, so is_enabled_by_user() is always true.
// Main thread for every call; stop() and the destructor wait for the worker, which takes at
// most one read timeout (0.1 s) or one connection attempt.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/location/location_service.h"
#include "platform/location/utc_clock.h"

namespace platform {

struct GpsdExchange;

struct GpsdSettings {
    std::string host = "127.0.0.1";
    int port = 2947;
    double first_retry_s = 1.0;  // wait before the first reconnection attempt
    double max_retry_s = 30.0;   // the back-off stops doubling here

    std::string address() const { return host + ":" + std::to_string(port); }
};

class GpsdLocationService final : public LocationService {
  public:
    // `utc_now` stamps fixes that gpsd sends without a time.
    GpsdLocationService(GpsdSettings settings, UtcClock utc_now);
    ~GpsdLocationService() override;
    GpsdLocationService(const GpsdLocationService&) = delete;
    GpsdLocationService& operator=(const GpsdLocationService&) = delete;

    void start(float desired_accuracy_m, float update_distance_m) override;
    void stop() override;
    LocationServiceStatus status() const override { return status_; }
    bool is_enabled_by_user() const override { return true; }
    LocationFix last_fix() const override { return fix_; }
    void poll() override;

  private:
    void take_over(bool wait);

    GpsdSettings settings_;
    UtcClock utc_now_;
    std::shared_ptr<GpsdExchange> exchange_;
    std::thread worker_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationFix fix_;
    unsigned long fix_serial_ = 0;
};

}  // namespace platform
