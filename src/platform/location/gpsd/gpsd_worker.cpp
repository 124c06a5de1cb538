/*
 * Runs the connection to gpsd as a loop: open, request JSON reports, read until stopped or cut
 * off, close, and wait before trying again. Each report is classified by read_gpsd_report() and
 * applied in handle(), which updates the shared status and lets the update filter decide whether
 * the fix is published. What crosses threads goes through the exchange under its mutex, while the
 * retry delay, the filter and the flags that limit repeated log lines belong to the worker alone.
 */
#include "platform/location/gpsd/gpsd_worker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "platform/location/gpsd/gpsd_report.h"

namespace platform {
namespace {

constexpr int kReadTimeoutUs = 100000;  // bounds how long stop() waits for the worker

class Worker {
  public:
    Worker(GpsdExchange& exchange, const GpsdSettings& settings)
        : exchange_(exchange), settings_(settings), retry_s_(settings.first_retry_s) {}

    void run() {
        while (!stopping()) {
            // A fresh, zeroed struct for each attempt, so nothing carries over from the previous
            // connection.
            auto data = std::make_unique<gps_data_t>();
            const std::string port = std::to_string(settings_.port);
            if (gps_open(settings_.host.c_str(), port.c_str(), data.get()) != 0) {
                report_unreachable(gps_errstr(errno));
                back_off();
                continue;
            }
            if (gps_stream(data.get(), WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
                report_unreachable("the watch request failed");
                gps_close(data.get());
                back_off();
                continue;
            }
            connected();
            const bool lost = read_reports(*data);
            // Only a connection that still works is told to stop watching; after a failed read
            // just the close is left.
            if (!lost) gps_stream(data.get(), WATCH_DISABLE, nullptr);
            gps_close(data.get());
            if (lost) back_off();
        }
    }

  private:
    bool stopping() {
        std::lock_guard lock(exchange_.mutex);
        return exchange_.stop;
    }

    // Log lines wait in the exchange until the main thread writes them.
    void log(engine::LogLevel level, std::string message) {
        std::lock_guard lock(exchange_.mutex);
        exchange_.log.push_back({level, std::move(message)});
    }

    void set_status(LocationServiceStatus status) {
        std::lock_guard lock(exchange_.mutex);
        exchange_.status = status;
    }

    void report_unreachable(const std::string& reason) {
        set_status(LocationServiceStatus::Failed);
        if (outage_reported_) return;  // one line per outage, not one per attempt
        outage_reported_ = true;
        log(engine::LogLevel::Warning, "Location: gpsd not reachable at " + settings_.address() +
                                           " (" + reason + "); retrying with back-off");
    }

    void connected() {
        outage_reported_ = false;
        retry_s_ = settings_.first_retry_s;
        set_status(LocationServiceStatus::Initializing);
        log(engine::LogLevel::Info, "Location: connected to gpsd at " + settings_.address());
    }

    // Waits retry_s_ seconds or until stop is set. The predicate also catches a stop set before
    // the wait began and ignores spurious wake-ups. With the default settings the waits run 1, 2,
    // 4, 8, 16 and then 30 seconds, until connected() resets them.
    void back_off() {
        std::unique_lock lock(exchange_.mutex);
        exchange_.wake.wait_for(lock, std::chrono::duration<double>(retry_s_),
                                [this] { return exchange_.stop; });
        retry_s_ = std::min(retry_s_ * 2, settings_.max_retry_s);
    }

    // Reads until stopped (false) or the connection is lost (true).
    bool read_reports(gps_data_t& data) {
        while (!stopping()) {
            // An idle connection comes back to the loop test about every 0.1 s to check the stop
            // flag.
            if (!gps_waiting(&data, kReadTimeoutUs)) continue;
            if (gps_read(&data, nullptr, 0) < 0) {
                set_status(LocationServiceStatus::Failed);
                log(engine::LogLevel::Warning, "Location: lost the connection to gpsd at " +
                                                   settings_.address() + "; reconnecting");
                return true;
            }
            handle(read_gpsd_report(data));
        }
        return false;
    }

    // Holds the mutex for the whole update, so the main thread sees status, fix and serial change
    // together. Log lines are pushed directly because log() would try to lock the same
    // non-recursive mutex again.
    void handle(const GpsdReport& report) {
        std::lock_guard lock(exchange_.mutex);
        switch (report.kind) {
            case GpsdReportKind::Nothing:
                return;
            case GpsdReportKind::NoFix:
                // Acts only on the change from Running, so repeated no-fix reports add one log
                // line.
                if (exchange_.status == LocationServiceStatus::Running) {
                    exchange_.status = LocationServiceStatus::Initializing;
                    exchange_.log.push_back(
                        {engine::LogLevel::Info, "Location: gpsd lost the fix"});
                }
                return;
            case GpsdReportKind::BadCoordinate:
                if (!bad_fix_reported_) {  // one line per run of bad fixes
                    bad_fix_reported_ = true;
                    exchange_.log.push_back(
                        {engine::LogLevel::Warning,
                         "Location: dropped a gpsd fix with an unusable coordinate (" +
                             coordinate_text(report.fix.latitude, report.fix.longitude) + ")"});
                }
                return;
            case GpsdReportKind::Fix:
                break;
        }
        bad_fix_reported_ = false;
        // Set even when the filter below turns the fix down, so a device standing still counts as
        // Running.
        exchange_.status = LocationServiceStatus::Running;
        // The worker's serial starts at 0 and start() has already raised the shared one, so the
        // first usable fix builds the filter from the requested limits. A later start() takes
        // effect with the next usable fix.
        if (limits_serial_ != exchange_.limits_serial) {
            limits_serial_ = exchange_.limits_serial;
            filter_ = UpdateFilter(exchange_.limits);
        }
        if (filter_.accept(report.fix, report.fix.timestamp)) {
            exchange_.fix = report.fix;
            ++exchange_.fix_serial;
        }
    }

    GpsdExchange& exchange_;
    const GpsdSettings& settings_;
    double retry_s_;
    bool outage_reported_ = false;
    bool bad_fix_reported_ = false;
    UpdateFilter filter_;
    unsigned long limits_serial_ = 0;
};

}  // namespace

void run_gpsd_worker(GpsdExchange& exchange, const GpsdSettings& settings) {
    Worker(exchange, settings).run();
}

}  // namespace platform
