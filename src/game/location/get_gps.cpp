/*
 * Feeds a panel of labels from the run's polled location service, which is looked up afresh on
 * every use and may be absent. The operations only change gps_info and flash_num; update() copies
 * both to the labels on its next run. The message is therefore a snapshot taken when an operation
 * wrote it, while the coordinates, time and status beside it follow the service frame by frame.
 */
#include "game/location/get_gps.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/log.h"
#include "engine/world.h"
#include "game/location/location_devices.h"

namespace game {
namespace {

constexpr float kAccuracy = 0.5f;
constexpr float kDistance = 0.5f;
constexpr double kShowSeconds = 100;

// Borrowed pointer, null when no polled service is installed; callers check it and do not keep it
// across a wait.
platform::LocationService* service(engine::World& world) {
    return world.service<LocationDevices>().polled.get();
}

void set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace

// to_chars picks fixed or exponent form, whichever is shorter: 37.7699 stays as it is, while
// 1700000000 becomes 1.7e+09. The buffer is ample for the shortest form of a double.
std::string number_text(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

std::string default_date_time_text(int year, int month, int day, int hour, int minute, int second) {
    char text[64];
    // Hours 0 and 12 both leave remainder 0 and must read 12: 0 gives 12 AM, 12 gives 12 PM, 18
    // gives 6 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", month, day, year, hour12, minute,
                  second, hour < 12 ? "AM" : "PM");
    return text;
}

void GetGPS::awake() {
    bind("ReadyStartGPS", [this] { ReadyStartGPS(); });
    bind("RefeshGPS", [this] { RefeshGPS(); });
    bind("StopGPS", [this] { StopGPS(); });
}

void GetGPS::update() {
    platform::LocationService* s = service(world());
    // Without a service the panel still draws, from a default fix and the Stopped status.
    const platform::LocationFix fix = s ? s->last_fix() : platform::LocationFix{};
    set(GPSINFO, gps_info);
    set(FLASH_NUM, std::to_string(flash_num));
    set(X, number_text(fix.latitude));
    set(Y, number_text(fix.longitude));
    const auto stamp = engine::SystemTime(std::chrono::duration_cast<engine::SystemTime::duration>(
        std::chrono::duration<double>(fix.timestamp)));
    const engine::DateTime local = engine::to_date_time(stamp, world().clock().utc_offset());
    set(Time, default_date_time_text(local.year, local.month, local.day, local.hour, local.minute,
                                     local.second));
    set(States, std::string(platform::to_string(s ? s->status()
                                                  : platform::LocationServiceStatus::Stopped)));
}

void GetGPS::ReadyStartGPS() {
    start_routine(StartGPS());
}

engine::Routine GetGPS::StartGPS() {
    platform::LocationService* s = service(world());
    if (!s) {
        engine::Log::warning("[GetGPS] no polled location service in this run");
        gps_info = "No location service";
        co_return;
    }
    if (!s->is_enabled_by_user()) {
        gps_info = "isEnabledByUser value is:False Please turn on the GPS";
        co_return;
    }
    s->start(kAccuracy, kDistance);
    int tries = kStartTries;
    // Waits up to 20 times for one second. The service is fetched again on each pass, since it may
    // be gone after a wait.
    while (service(world()) &&
           service(world())->status() == platform::LocationServiceStatus::Initializing &&
           tries > 0) {
        co_await engine::WaitSeconds{1};
        --tries;
    }
    s = service(world());
    if (!s) co_return;
    if (tries <= 0) {
        gps_info = "Init GPS service time out";
    } else if (s->status() == platform::LocationServiceStatus::Failed) {
        gps_info = "Unable to determine device location";
    } else {
        gps_info = FixText(s->last_fix());
        co_await engine::WaitSeconds{kShowSeconds};
    }
}

// Asks the device for nothing new: it formats the fix the service already holds.
void GetGPS::RefeshGPS() {
    platform::LocationService* s = service(world());
    gps_info = FixText(s ? s->last_fix() : platform::LocationFix{});
    ++flash_num;
}

void GetGPS::StopGPS() {
    if (platform::LocationService* s = service(world())) s->stop();
}

// The letters are fixed and the sign carries the hemisphere, as in "N:37.7699 E:-122.4469".
std::string GetGPS::FixText(const platform::LocationFix& fix) const {
    return "N:" + number_text(fix.latitude) + " E:" + number_text(fix.longitude) +
           " Time:" + number_text(fix.timestamp);
}

}  // namespace game
