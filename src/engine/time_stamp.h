// The one reader of written dates and times, for every place the game reads one: the command
// line's clock, the times of recorded tracks, anything else. The form is
//
//   YYYY-MM-DD(T|t| )HH:MM[:SS[(.|,)fraction]][Z|z|(+|-)HH[:]MM]
//
// with exactly that many digits in each field, a year from 1700 to 2200 (the clock counts
// nanoseconds, which hold about 292 years either side of 1970), a date the calendar has, hours
// 0-23, minutes 0-59, seconds 0-60 (a leap second) and zones up to 14 hours. Space around the whole
// stamp is allowed; anything else (signs, missing digits, junk after it) is refused. Pure; any
// thread.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "engine/clock.h"

namespace engine {

inline constexpr int kFirstYear = 1700;
inline constexpr int kLastYear = 2200;

struct TimeStamp {
    DateTime at;          // year to second as written, millisecond from the fraction (rest unset)
    double fraction = 0;  // of the second, 0 <= fraction < 1 (at.millisecond rounds it down)
    bool has_seconds = false;                  // the seconds were written
    std::optional<std::chrono::seconds> zone;  // ahead of UTC, when written; else the reader's
};

std::optional<TimeStamp> parse_time_stamp(std::string_view text);

// The instant of `stamp`, read in its own zone or else in `zone_if_unwritten`.
SystemTime instant_of(const TimeStamp& stamp, std::chrono::seconds zone_if_unwritten);

}  // namespace engine
