// The game's clock conventions, computed from a date the caller takes from the World's clock:
// the time of month of the item timers, the whole seconds since 2000 of the supply-point
// cooldowns, the unique-id text of animal records and the catch-date text. Pure functions.
#pragma once

#include <string>

#include "engine/clock.h"

namespace game {

// Epoch of the supply-point timers: 2000-01-01 00:00 UTC.
engine::SystemTime supply_timer_epoch();

// day × 43 200 + hour × 3600 + minute × 60 + second. A day counts 43 200, so the value falls
// at every local midnight and at the turn of the month; stored readings are compared with later
// ones by subtraction only.
int time_of_month(int day, int hour, int minute, int second);
int time_of_month(const engine::DateTime& local);

// Whole seconds from `epoch` to `now`, fraction dropped; a span outside 32 bits gives the
// smallest 32-bit integer.
int whole_seconds_between(engine::SystemTime epoch, engine::SystemTime now);

// Seconds since 1970-01-01 UTC with their fraction, as the shortest decimal text that reads
// back as the same double ("1709812345.25"). Two moments a microsecond apart give two texts.
std::string unix_seconds_text(engine::SystemTime now);

// Month/day/year without leading zeros: 7 March 2024 gives "3/7/2024".
std::string catch_date_text(const engine::DateTime& local);

}  // namespace game
