/*
 * Converts between instants and broken-down local dates, and supplies the two clocks built on
 * this. An offset is local time minus UTC: it is added on the way to a date and subtracted on the
 * way back. ManualClock starts from a date or a parsed stamp, keeps one offset until it is set
 * again, and advances by whole microseconds.
 */
#include "engine/clock.h"

#include <cmath>
#include <ctime>

#include "engine/time_stamp.h"

namespace engine {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t days_from_civil(int y, int m, int d) {
    // January and February count as the end of the previous year, so the leap day comes last and
    // doesn't shift the other months.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year becomes 1969: era 4, yoe 369, doy 306 and doe 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

int day_of_year(int year, int month, int day) {
    return static_cast<int>(days_from_civil(year, month, day) - days_from_civil(year, 1, 1)) + 1;
}

DateTime to_date_time(SystemTime utc, std::chrono::seconds offset) {
    using namespace std::chrono;
    auto local = utc + offset;
    // floor, unlike a truncating cast, puts an instant before 1970 on its own day and keeps the
    // time since midnight non-negative.
    auto days = floor<std::chrono::days>(local);
    year_month_day ymd{days};
    auto since_midnight = local - days;
    auto ms_total = duration_cast<milliseconds>(since_midnight).count();
    DateTime dt;
    dt.year = int(ymd.year());
    dt.month = int(unsigned(ymd.month()));
    dt.day = int(unsigned(ymd.day()));
    dt.hour = int(ms_total / 3'600'000);
    dt.minute = int(ms_total / 60'000 % 60);
    dt.second = int(ms_total / 1000 % 60);
    dt.millisecond = int(ms_total % 1000);
    dt.day_of_year = day_of_year(dt.year, dt.month, dt.day);
    dt.weekday = int(weekday{days}.c_encoding());
    return dt;
}

SystemTime from_date_time(const DateTime& local, std::chrono::seconds offset) {
    using namespace std::chrono;
    std::int64_t days = days_from_civil(local.year, local.month, local.day);
    auto t = sys_days{std::chrono::days{days}} + hours{local.hour} + minutes{local.minute} +
             seconds{local.second} + milliseconds{local.millisecond};
    return time_point_cast<system_clock::duration>(t - offset);
}

SystemTime SystemClock::now_utc() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemClock::utc_offset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

std::unique_ptr<ManualClock> ManualClock::at_local(const DateTime& local,
                                                   std::chrono::seconds offset) {
    return std::make_unique<ManualClock>(from_date_time(local, offset), offset);
}

std::optional<std::unique_ptr<ManualClock>> ManualClock::parse_iso(std::string_view text) {
    const auto stamp = parse_time_stamp(text);
    if (!stamp) return std::nullopt;
    if (stamp->zone)
        return std::make_unique<ManualClock>(instant_of(*stamp, *stamp->zone), *stamp->zone);
    // Local time of the TZ zone: let the C library find the offset in force at that moment.
    const DateTime& dt = stamp->at;
    std::tm tm{};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    // A negative value leaves it to mktime to decide whether daylight saving time applies.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    std::tm back{};
    localtime_r(&t, &back);
    const std::chrono::seconds offset(back.tm_gmtoff);
    return std::make_unique<ManualClock>(instant_of(*stamp, offset), offset);
}

void ManualClock::advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0)) return;
    // The remainder is carried over: two steps of 1/60 s move 16666 and then 16667 microseconds.
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    now_ += std::chrono::duration_cast<SystemTime::duration>(
        std::chrono::microseconds(static_cast<std::int64_t>(whole)));
}

}  // namespace engine
