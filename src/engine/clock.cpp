#include "engine/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

int day_of_year(int year, int month, int day) {
    return static_cast<int>(days_from_civil(year, month, day) - days_from_civil(year, 1, 1)) + 1;
}

DateTime to_date_time(SystemTime utc, std::chrono::seconds offset) {
    using namespace std::chrono;
    auto local = utc + offset;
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
    std::string s(text);
    DateTime dt;
    int consumed = 0;
    if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d%n", &dt.year, &dt.month, &dt.day, &dt.hour,
                    &dt.minute, &consumed) < 5) {
        return std::nullopt;
    }
    std::string rest = s.substr(consumed);
    if (!rest.empty() && rest[0] == ':') {
        int used = 0;
        if (std::sscanf(rest.c_str(), ":%d%n", &dt.second, &used) < 1) return std::nullopt;
        rest = rest.substr(used);
    }
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31 || dt.hour > 23 ||
        dt.minute > 59 || dt.second > 60) {
        return std::nullopt;
    }
    if (dt.day > 28) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int max = kDays[dt.month - 1] + (dt.month == 2 && is_leap(dt.year));
        if (dt.day > max) return std::nullopt;
    }
    if (rest == "Z") return at_local(dt, std::chrono::seconds(0));
    if (!rest.empty()) {
        int hh = 0, mm = 0;
        char sign = rest[0];
        if ((sign != '+' && sign != '-') || std::sscanf(rest.c_str() + 1, "%d:%d", &hh, &mm) != 2)
            return std::nullopt;
        int off = (hh * 3600 + mm * 60) * (sign == '-' ? -1 : 1);
        return at_local(dt, std::chrono::seconds(off));
    }
    // Local time of the TZ zone: let the C library find the offset in force at that moment.
    std::tm tm{};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    std::tm back{};
    localtime_r(&t, &back);
    return at_local(dt, std::chrono::seconds(back.tm_gmtoff));
}

void ManualClock::advance(double seconds) {
    if (!(seconds > 0)) return;
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    now_ += std::chrono::duration_cast<SystemTime::duration>(
        std::chrono::microseconds(static_cast<std::int64_t>(whole)));
}

}  // namespace engine
