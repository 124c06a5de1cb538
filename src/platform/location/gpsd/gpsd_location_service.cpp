/*
 * Keeps a main-thread copy of the status and fix that a worker thread publishes into a shared
 * exchange. start() posts the limits and launches the worker if none is running, poll() refreshes
 * the copy when the mutex is free, and stop() joins the worker and then makes one last refresh
 * that waits for the mutex.
 */
#include "platform/location/gpsd/gpsd_location_service.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "platform/location/gpsd/gpsd_worker.h"

namespace platform {

GpsdLocationService::GpsdLocationService(GpsdSettings settings, UtcClock utc_now)
    : settings_(std::move(settings)),
      utc_now_(std::move(utc_now)),
      exchange_(std::make_shared<GpsdExchange>()) {}

GpsdLocationService::~GpsdLocationService() {
    stop();
}

void GpsdLocationService::start(float desired_accuracy_m, float update_distance_m) {
    {
        std::lock_guard lock(exchange_->mutex);
        // A negative distance is stored as 0, so -5 becomes 0.
        exchange_->limits = UpdateLimits{0.0, std::max(0.0f, update_distance_m),
                                         static_cast<double>(desired_accuracy_m)};
        ++exchange_->limits_serial;
    }
    if (worker_.joinable()) return;  // running: the worker picks up the new limits
    {
        std::lock_guard lock(exchange_->mutex);
        exchange_->stop = false;
        exchange_->status = LocationServiceStatus::Initializing;
    }
    status_ = LocationServiceStatus::Initializing;
    engine::Log::info("Location: starting gpsd client for " + settings_.address());
    // The closure holds its own shared_ptr and settings copy, which keeps the references given to
    // run_gpsd_worker() valid for the whole run.
    worker_ = std::thread(
        [exchange = exchange_, settings = settings_] { run_gpsd_worker(*exchange, settings); });
}

void GpsdLocationService::stop() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(exchange_->mutex);
        exchange_->stop = true;
    }
    exchange_->wake.notify_all();
    worker_.join();
    // Must come before the Stopped assignment, as take_over() copies the worker's last status over
    // status_.
    take_over(true);
    status_ = LocationServiceStatus::Stopped;
}

void GpsdLocationService::poll() {
    if (worker_.joinable()) take_over(false);
}

void GpsdLocationService::take_over(bool wait) {
    std::unique_lock lock(exchange_->mutex, std::defer_lock);
    if (wait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;  // the worker is publishing; this frame keeps what it has
    }
    status_ = exchange_->status;
    // Without the serial test, a later poll would copy the same fix again and lose the time
    // stamped below.
    const bool new_fix = exchange_->fix_serial != fix_serial_;
    if (new_fix) {
        fix_ = exchange_->fix;
        fix_serial_ = exchange_->fix_serial;
    }
    std::vector<engine::LogLine> lines;
    lines.swap(exchange_->log);
    lock.unlock();

    // The clock and log calls come after the unlock, so they do not hold up the worker.
    if (new_fix && fix_.timestamp <= 0.0) fix_.timestamp = utc_now_();
    for (const auto& line : lines) engine::Log::write(line.level, line.message);
}

}  // namespace platform
