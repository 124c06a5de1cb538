// The one date-time reader: a table of stamps it takes and refuses, and the instants it gives.
#include <gtest/gtest.h>

#include <optional>

#include "engine/time_stamp.h"

namespace {

using std::chrono::seconds;

// An empty zone means the stamp named none, which is different from 0, the value for a written Z.
struct GoodStamp {
    const char* text;
    int hour, minute, second;
    std::optional<int> zone_minutes;
};

TEST(TimeStamp, TakesWellFormedStampsOfRealDates) {
    // The accepted variety: outer spaces, lower-case letters, a space for the T, a point or comma
    // before the fraction, and zones with or without a colon. An offset of +02:30 is 2 * 60 + 30 =
    // 150 minutes. The list also holds a leap day, a second of 60 and both ends of the accepted
    // years.
    const GoodStamp cases[] = {
        {"2026-12-24T18:00", 18, 0, 0, std::nullopt},
        {"2026-12-24T18:05:09", 18, 5, 9, std::nullopt},
        {" 2026-12-24t18:05:09.250z ", 18, 5, 9, 0},
        {"2026-12-24 18:05:09,5+02:30", 18, 5, 9, 150},
        {"2026-12-24T18:05-0300", 18, 5, 0, -180},
        {"2024-02-29T00:00", 0, 0, 0, std::nullopt},
        {"2026-06-30T23:59:60Z", 23, 59, 60, 0},
        {"1700-01-01T00:00", 0, 0, 0, std::nullopt},
        {"2200-12-31T23:59", 23, 59, 0, std::nullopt},
    };
    for (const GoodStamp& c : cases) {
        SCOPED_TRACE(c.text);
        const auto stamp = engine::parse_time_stamp(c.text);
        // Ends the test on a refused stamp, as the lines below read through the optional.
        ASSERT_TRUE(stamp.has_value());
        EXPECT_EQ(stamp->at.hour, c.hour);
        EXPECT_EQ(stamp->at.minute, c.minute);
        EXPECT_EQ(stamp->at.second, c.second);
        ASSERT_EQ(stamp->zone.has_value(), c.zone_minutes.has_value());
        if (stamp->zone) {
            // The reader keeps the zone in seconds and the table in minutes, so 150 is compared as
            // 9000.
            EXPECT_EQ(*stamp->zone, seconds(*c.zone_minutes * 60));
        }
    }
}

TEST(TimeStamp, RefusesSignsMissingDigitsImpossibleDatesAndJunk) {
    // Most entries are one slip away from a good stamp, such as a missing digit, a sign inside a
    // number, a unit with nothing after it, or a field one past its range. The years 1699 and 2201
    // lie just outside the accepted span.
    const char* const cases[] = {
        "2026-12-24T-3:-5",
        "2026-12-24T+3:05",
        "2026-12-24T3:05",
        "2026-1-24T03:05",
        "-026-12-24T03:05",
        "2026-12-24",
        "2026-12-24T18",
        "2026-12-24T18:",
        "2026-12-24T18:00:",
        "2026-12-24T18:00:00.",
        "2026-12-24T18:00:00.Z",
        "2026-12-24T18:00Zjunk",
        "2026-12-24T18:00+2",
        "2026-12-24T18:00+15:00",
        "2026-12-24T18:00+02:60",
        "2026-12-24T24:00",
        "2026-12-24T23:60",
        "2026-12-24T23:59:61",
        "2026-13-01T00:00",
        "2026-00-01T00:00",
        "2026-04-31T00:00",
        "2023-02-29T00:00",
        "2026-12-00T00:00",
        "2026-12-24X18:00",
        "0224-05-01T12:00:01",  // beyond what the clock can count
        "1699-12-31T23:59",
        "2201-01-01T00:00",
        "tomorrow",
        "",
    };
    for (const char* text : cases) EXPECT_FALSE(engine::parse_time_stamp(text)) << text;
}

TEST(TimeStamp, ReadsTheInstantInItsOwnZoneElseTheReadersKeepingTheFraction) {
    const auto written = engine::parse_time_stamp("1970-01-02T01:00:00.25+01:00");
    ASSERT_TRUE(written);
    // Counts in double seconds so that the quarter second survives. A cast to whole seconds would
    // hide a lost fraction.
    const auto since_epoch = [](engine::SystemTime t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    // One in the morning at +01:00 is midnight UTC, one day or 86400 s after the epoch. The
    // fallback of -7200 must be ignored because the stamp names its own zone.
    EXPECT_DOUBLE_EQ(since_epoch(engine::instant_of(*written, seconds(-7200))), 86400.25);
    EXPECT_EQ(written->at.millisecond, 250);

    const auto unwritten = engine::parse_time_stamp("1970-01-02T01:00");
    ASSERT_TRUE(unwritten);
    // Without a written zone the caller's offset applies: 90000 s of local time less 3600 gives
    // 86400.
    EXPECT_DOUBLE_EQ(since_epoch(engine::instant_of(*unwritten, seconds(3600))), 86400.0);
    // Tells a stamp that left the seconds out from one that wrote them as 00, which the second
    // field alone can't show.
    EXPECT_FALSE(unwritten->has_seconds);
}

}  // namespace
