// The script's clock command: the shifts it reads, the ones it refuses, and the wall clock moved
// by days while game time runs on unmoved.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_runner.h"
#include "engine/world.h"

namespace {

using namespace std::chrono_literals;

// Reads good and bad shifts, then plays three shifts on a manual clock and compares wall time with
// game time. Refusal happens in parse(), so the first test needs no runner. An accepted shift has
// a sign, a number and a unit, and its size is bounded: 366 days pass, 367 don't.
TEST(ClockCommand, RefusesShiftsWithoutASignAUnitOrWithinAYear) {
    engine::World world;
    auto& commands = world.service<engine::ScriptCommands>();
    for (const char* good : {"clock -3d", "clock +72h", "clock +1.5m", "clock -30s", "clock +366d"})
        EXPECT_TRUE(commands.parse(good).ok()) << good;
    // "-nand" can be read as the number nan with the unit d, so a check for a number and a unit
    // isn't enough to refuse it.
    for (const char* bad : {"clock", "clock 3d", "clock -3", "clock -3w", "clock +d", "clock -nand",
                            "clock +367d", "clock -1e300s", "clock -3d +1h"})
        EXPECT_FALSE(commands.parse(bad).ok()) << bad;
}

TEST(ClockCommand, MovesTheWallClockByDaysAndLeavesGameTimeAlone) {
    engine::Log::set_stderr_enabled(false);
    engine::World world;
    engine::DateTime start;
    start.year = 2024;
    start.month = 5;
    start.day = 2;
    start.hour = 10;
    world.set_clock(engine::ManualClock::at_local(start, 2h));
    const auto was = world.clock().now_utc();
    auto script =
        world.service<engine::ScriptCommands>().parse("clock -3d\nwait 1\nclock +72h\nclock +90m");
    ASSERT_TRUE(script.ok()) << script.error();
    engine::ScriptRunner runner(world);
    ASSERT_EQ(runner.run(*script), engine::ScriptEnd::Ended);
    EXPECT_NEAR(world.time().time, 1.0, 0.05) << "only the wait ran game time";
    const auto moved = std::chrono::duration<double>(world.clock().now_utc() - was).count();
    // The shifts add up to -72 h + 72 h + 90 min = 5400 s, and the clock also ran through the one
    // second of waiting.
    EXPECT_NEAR(moved, 90 * 60 + 1, 0.1);
    EXPECT_EQ(world.clock().utc_offset(), 2h) << "the zone stays";
    EXPECT_TRUE(engine::Log::contains(": clock -3d: the wall clock reads 2024-04-29T10:00:00"));
    engine::Log::set_stderr_enabled(true);
}

}  // namespace
