/*
 * Turns clock readings into the integers and texts that game state is stored and compared in. The
 * functions keep no state, so the same reading gives the same result.
 */
#include "game/state/game_clock.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>

namespace game {

engine::SystemTime supply_timer_epoch() {
    engine::DateTime epoch;  // 2000-01-01 00:00
    return engine::from_date_time(epoch, std::chrono::seconds(0));
}

int time_of_month(int day, int hour, int minute, int second) {
    // Callers pass clock fields; wider arithmetic keeps odd arguments from overflowing.
    std::int64_t value =
        std::int64_t{day} * 43200 + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    return static_cast<int>(value);
}

int time_of_month(const engine::DateTime& local) {
    return time_of_month(local.day, local.hour, local.minute, local.second);
}

int whole_seconds_between(engine::SystemTime epoch, engine::SystemTime now) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - epoch).count();
    // An int holds about 68 years of seconds, so with the 2000 epoch a clock set to 2069 lands
    // here and gets the smallest int.
    if (seconds < std::numeric_limits<int>::min() || seconds > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

std::string unix_seconds_text(engine::SystemTime now) {
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    double seconds = static_cast<double>(micros) / 1e6;
    std::array<char, 64> text{};
    // to_chars without a format picks the shortest text that reads back exactly; it writes no
    // terminating zero, so the returned pointer marks the end.
    auto end = std::to_chars(text.data(), text.data() + text.size(), seconds).ptr;
    return std::string(text.data(), end);
}

std::string catch_date_text(const engine::DateTime& local) {
    return std::to_string(local.month) + "/" + std::to_string(local.day) + "/" +
           std::to_string(local.year);
}

}  // namespace game
