/*
 * Reads a written date and time into a TimeStamp and turns that into an instant. parse_time_stamp
 * moves a Reader over the trimmed text field by field, gives up at the first mismatch, and checks
 * the ranges once the whole text has been read. The zone is optional in the text, so instant_of
 * takes one to use when none was written.
 */
#include "engine/time_stamp.h"

#include <cstddef>
#include <string>

namespace engine {
namespace {

// Reads a stamp left to right; every reader fails without moving on a mismatch.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() const { return pos_ == text_.size(); }
    bool next_is(std::string_view any_of) const {
        return !done() && any_of.find(text_[pos_]) != std::string_view::npos;
    }
    // The next character when it is one of `any_of` (and moves past it), else 0.
    char take(std::string_view any_of) {
        // 0 serves as "no match", so callers can test the result as a condition.
        if (!next_is(any_of)) return 0;
        return text_[pos_++];
    }
    // Exactly `width` digits.
    std::optional<int> digits(std::size_t width) {
        if (pos_ + width > text_.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char c = text_[pos_ + i];
            // pos_ is moved only after all the digits have passed, so a failed read leaves it
            // where it was.
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        pos_ += width;
        return value;
    }
    // One or more digits after the decimal mark, as a fraction of one.
    std::optional<double> fraction() {
        // Each digit weighs a tenth of the one before: "25" adds 0.2 and 0.05 to give 0.25. The
        // number of digits is not limited.
        double value = 0, scale = 0.1;
        const std::size_t start = pos_;
        while (next_is("0123456789")) {
            value += (text_[pos_++] - '0') * scale;
            scale /= 10;
        }
        if (pos_ == start) return std::nullopt;
        return value;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool is_leap(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::optional<std::chrono::seconds> read_zone(Reader& in) {
    if (in.take("Zz")) return std::chrono::seconds(0);
    const char sign = in.take("+-");
    if (!sign) return std::nullopt;
    const auto hours = in.digits(2);
    if (!hours) return std::nullopt;
    // The colon is optional, so "+05:30" and "+0530" read the same.
    in.take(":");
    const auto minutes = in.digits(2);
    if (!minutes || *hours > 14 || *minutes > 59) return std::nullopt;
    // The sign applies to hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
    // seconds.
    return std::chrono::seconds((sign == '-' ? -1 : 1) * (*hours * 3600 + *minutes * 60));
}

}  // namespace

std::optional<TimeStamp> parse_time_stamp(std::string_view text) {
    Reader in(trim(text));
    TimeStamp stamp;
    DateTime& at = stamp.at;

    const auto year = in.digits(4);
    if (!year || !in.take("-")) return std::nullopt;
    const auto month = in.digits(2);
    if (!month || !in.take("-")) return std::nullopt;
    const auto day = in.digits(2);
    if (!day || !in.take("Tt ")) return std::nullopt;
    const auto hour = in.digits(2);
    if (!hour || !in.take(":")) return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute) return std::nullopt;
    // Seconds may be left out, and a fraction is looked for only after them. has_seconds lets a
    // caller tell "12:30" from "12:30:00".
    if (in.take(":")) {
        const auto second = in.digits(2);
        if (!second) return std::nullopt;
        at.second = *second;
        stamp.has_seconds = true;
        if (in.take(".,")) {
            const auto fraction = in.fraction();
            if (!fraction) return std::nullopt;
            stamp.fraction = *fraction;
        }
    }
    // Text without a zone leaves stamp.zone empty, but once a zone has begun it must be complete.
    // It has to follow the time directly: a space before it fails the done() test below.
    if (in.next_is("Zz+-")) {
        stamp.zone = read_zone(in);
        if (!stamp.zone) return std::nullopt;
    }
    if (!in.done()) return std::nullopt;

    // The month is tested before days_in_month is called, and || stops at the first true test, so
    // the table is never indexed with a bad month. Second 60 is let through, as in a leap second.
    if (*year < kFirstYear || *year > kLastYear || *month < 1 || *month > 12 || *day < 1 ||
        *day > days_in_month(*year, *month) || *hour > 23 || *minute > 59 || at.second > 60) {
        return std::nullopt;
    }
    at.year = *year;
    at.month = *month;
    at.day = *day;
    at.hour = *hour;
    at.minute = *minute;
    // Cut off, not rounded: a fraction of 0.2567 gives 256 ms. The full fraction stays in
    // stamp.fraction.
    at.millisecond = static_cast<int>(stamp.fraction * 1000);
    return stamp;
}

SystemTime instant_of(const TimeStamp& stamp, std::chrono::seconds zone_if_unwritten) {
    DateTime whole = stamp.at;
    // The fraction is added separately below, at the precision of SystemTime; leaving the
    // milliseconds in would count them twice.
    whole.millisecond = 0;
    const auto fraction = std::chrono::duration_cast<SystemTime::duration>(
        std::chrono::duration<double>(stamp.fraction));
    return from_date_time(whole, stamp.zone.value_or(zone_if_unwritten)) + fraction;
}

}  // namespace engine
