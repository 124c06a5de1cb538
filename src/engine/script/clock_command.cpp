/*
 * Provides the script command that shifts the wall clock. The work is split in two: parse_clock
 * checks the argument and converts it to seconds, so a bad SHIFT is refused before anything runs,
 * and the action it returns later swaps the World's clock for a manual one and logs the new local
 * time.
 */
#include "engine/script/clock_command.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr double kMaxShiftSeconds = 366.0 * 86400;

Result<double> shift_seconds(const std::string& word) {
    const auto refused = [&] {
        return make_error(
            "SHIFT must be a signed amount with d, h, m or s (\"-3d\", \"+72h\"), got '" + word +
            "'");
    };
    // The shortest valid word has a sign, one digit and a unit, such as "-3d".
    if (word.size() < 3 || (word[0] != '+' && word[0] != '-')) return refused();
    double unit = 0;
    switch (word.back()) {
        case 'd':
            unit = 86400;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'm':
            unit = 60;
            break;
        case 's':
            unit = 1;
            break;
        default:
            return refused();
    }
    double amount = 0;
    // The range leaves out the sign, since from_chars does not accept a leading plus, and the unit
    // letter.
    const char* first = word.data() + 1;
    const char* last = word.data() + word.size() - 1;
    auto [end, ec] = std::from_chars(first, last, amount);
    // Requiring end to equal last refuses leftovers such as the x in "+3xd"; the finite check
    // refuses "+infd", which from_chars would parse.
    if (ec != std::errc() || end != last || !std::isfinite(amount)) return refused();
    const double seconds = (word[0] == '-' ? -amount : amount) * unit;
    // The limit applies to seconds, not to the bare amount: "+400d" is 34560000 and refused, while
    // "+400h" is 1440000 and passes.
    if (std::abs(seconds) > kMaxShiftSeconds)
        return make_error("SHIFT moves the clock by at most a year, got '" + word + "'");
    return seconds;
}

Result<ScriptAction> parse_clock(const ScriptArgs& args) {
    if (auto count = args.expect_count(1, 1); !count) return make_error(count.error());
    auto seconds = shift_seconds(args.text(0));
    if (!seconds) return make_error(seconds.error());
    // Seconds and word are captured by value, so the action does not depend on args when it runs.
    return ScriptAction([s = *seconds, word = args.text(0)](ScriptContext& ctx) {
        World& world = ctx.world();
        const WallClock& was = world.clock();
        const auto moved = was.now_utc() + std::chrono::duration_cast<SystemTime::duration>(
                                               std::chrono::duration<double>(s));
        // The zone is copied out, like the time above, before set_clock replaces the clock that
        // was refers to.
        const std::chrono::seconds zone = was.utc_offset();
        world.set_clock(std::make_unique<ManualClock>(moved, zone));
        // Read back from the new clock, so the log shows what the game will now see.
        const DateTime local = world.clock().local_now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month,
                      local.day, local.hour, local.minute, local.second);
        Log::info("Script line " + std::to_string(ctx.line()) + ": clock " + word +
                  ": the wall clock reads " + stamp + " local time");
    });
}

}  // namespace

void add_clock_command(ScriptCommands& commands) {
    commands.add("clock", "clock SHIFT", parse_clock);
}

}  // namespace engine
