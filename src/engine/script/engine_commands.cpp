/*
 * Parse functions check a command's words when the script is read and return either an error or a
 * closure; the closure does the work later, when its line runs. Each closure captures its values
 * by copy, so it doesn't depend on the ScriptArgs it was parsed from. Input actions change the
 * World's input and then run frames so that the game can see the change. When run_frames returns
 * false the run has stopped, and the action returns without sending the rest of its input.
 * add_engine_commands puts the parsers into the table under their names.
 */
#include "engine/script/engine_commands.h"

#include <algorithm>
#include <cctype>

#include "engine/event_log.h"
#include "engine/key_names.h"
#include "engine/log.h"
#include "engine/script/clock_command.h"
#include "engine/script/screen_target.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace engine {

namespace {

// The touch commands share this one finger index, so the down, the moves and the up belong to the
// same touch.
constexpr int kFinger = 0;

// Reads the screen point whose x is word `index` and y the word after it.
Result<Vec2> point_at(const ScriptArgs& args, std::size_t index, std::string_view x,
                      std::string_view y) {
    // The callers check the word count first, because args.number reads its word with at(), which
    // throws past the end.
    auto px = args.number(index, x);
    if (!px) return make_error(px.error());
    auto py = args.number(index + 1, y);
    if (!py) return make_error(py.error());
    return Vec2(float(*px), float(*py));
}

// The result of run_seconds can be dropped because nothing follows it here, and the runner tests
// stopped() before the next step. "wait 0" is accepted and runs no frame.
Result<ScriptAction> parse_wait(const ScriptArgs& args) {
    if (auto count = args.expect_count(1, 1); !count) return make_error(count.error());
    auto seconds = args.seconds(0);
    if (!seconds) return make_error(seconds.error());
    return ScriptAction([s = *seconds](ScriptContext& ctx) { ctx.run_seconds(s); });
}

// Touch 0 down at a screen pixel for a frame, then up for a frame.
void tap_pixel(ScriptContext& ctx, Vec2 pixel) {
    ctx.world().input().touch_down(kFinger, pixel);
    // The frame between down and up lets the World step once with the finger on the screen;
    // without it both changes would land in the same frame. If the run stops here, the touch is
    // left down.
    if (!ctx.run_frames(1)) return;
    ctx.world().input().touch_up(kFinger, pixel);
    ctx.run_frames(1);
}

Result<ScriptAction> parse_tap(const ScriptArgs& args) {
    if (auto count = args.expect_count(2, 2); !count) return make_error(count.error());
    auto point = point_at(args, 0, "X", "Y");
    if (!point) return make_error(point.error());
    // The point is converted when the line runs, not when the script is read, so it follows the
    // size the World's screen has at that moment.
    return ScriptAction([p = *point](ScriptContext& ctx) { tap_pixel(ctx, ctx.screen_point(p)); });
}

// The optional last word of `tap-object` and `press` that lets a step find nothing: a player who
// sees no such thing, or no such button, taps nothing and plays on.
constexpr std::string_view kIfThere = "if-there";

// Gives false when the word is absent and true when it is there; another word is an error, so a
// misspelling is caught when the script is read. Callers must test the Result for an error first
// and then dereference it: `!lenient` on the Result asks whether parsing failed, not whether the
// flag is false.
Result<bool> optional_if_there(const ScriptArgs& args, std::size_t index) {
    if (args.size() <= index) return false;
    if (args.text(index) != kIfThere)
        return make_error("the word after the first must be " + std::string(kIfThere) + ", got '" +
                          args.text(index) + "'");
    return true;
}

Result<ScriptAction> parse_tap_object(const ScriptArgs& args) {
    if (auto count = args.expect_count(1, 2); !count) return make_error(count.error());
    auto lenient = optional_if_there(args, 1);
    if (!lenient) return make_error(lenient.error());
    // The object is looked up when the line runs, so it may be one that didn't exist when the
    // script was read.
    return ScriptAction([what = args.text(0), lenient = *lenient](ScriptContext& ctx) {
        auto target = find_screen_target(ctx.world(), what);
        if (!target && lenient) {
            Log::info("Script line " + std::to_string(ctx.line()) + ": tap-object " + what +
                      ": none on screen, nothing tapped");
            // The lenient miss still runs one frame, so game time moves on; a tap that finds its
            // target takes two.
            ctx.run_frames(1);
            return;
        }
        if (!target) {
            // fail() only logs and sets a flag, so the action has to return by itself. The runner
            // then plays no further step.
            ctx.fail("tap-object " + what + ": no object tagged or named '" + what +
                     "' is on screen");
            return;
        }
        Log::info("Script line " + std::to_string(ctx.line()) + ": tap-object " + what +
                  " taps \"" + target->object->name + "\" at pixel (" +
                  std::to_string(int(target->pixel.x)) + ", " +
                  std::to_string(int(target->pixel.y)) + ")");
        // target->pixel is already in the World's screen pixels. Passing it through screen_point
        // would scale it a second time.
        tap_pixel(ctx, target->pixel);
    });
}

Result<ScriptAction> parse_drag(const ScriptArgs& args) {
    if (auto count = args.expect_count(5, 5); !count) return make_error(count.error());
    auto from = point_at(args, 0, "X0", "Y0");
    if (!from) return make_error(from.error());
    auto to = point_at(args, 2, "X1", "Y1");
    if (!to) return make_error(to.error());
    auto seconds = args.seconds(4);
    if (!seconds) return make_error(seconds.error());
    return ScriptAction([from = *from, to = *to, s = *seconds](ScriptContext& ctx) {
        const Vec2 a = ctx.screen_point(from), b = ctx.screen_point(to);
        Input& input = ctx.world().input();
        input.touch_down(kFinger, a);
        if (!ctx.run_frames(1)) return;
        // At least one step keeps the division below defined and makes sure the touch is moved to
        // the end point. A drag of 0.5 s has 30 steps: the first move is at f = 1/30, the last at
        // f = 1. With the frame after the down and the one after the up it takes 32 frames. A drag
        // of 0 s jumps to the end in one move.
        const std::int64_t steps = std::max<std::int64_t>(1, ScriptContext::frames_for(s));
        for (std::int64_t i = 1; i <= steps; ++i) {
            float f = float(i) / float(steps);
            input.touch_move(kFinger, a + (b - a) * f);
            if (!ctx.run_frames(1)) return;
        }
        input.touch_up(kFinger, b);
        ctx.run_frames(1);
    });
}

Result<ScriptAction> parse_key(const ScriptArgs& args) {
    if (auto count = args.expect_count(2, 2); !count) return make_error(count.error());
    std::string key = args.text(0);
    // Lower-casing lets a script write "Space" for "space". The parameter is an unsigned char
    // because std::tolower is undefined for negative values other than EOF. The error below quotes
    // the word as it was written.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (!is_key_name(key))
        return make_error(
            "KEY must be a key name (a-z, 0-9, space, left, right, up, down, "
            "f1-f12, escape, return, tab, backspace, shift, ctrl, alt), got '" +
            args.text(0) + "'");
    auto seconds = args.seconds(1);
    if (!seconds) return make_error(seconds.error());
    // "key a 0.5" holds the key for 30 frames and runs one more after the release, 31 in all. If
    // the run stops during the hold, the release is not sent.
    return ScriptAction([key, s = *seconds](ScriptContext& ctx) {
        ctx.world().input().key_press(key);
        // A key is down for at least the frame that sees it go down.
        if (!ctx.run_frames(std::max<std::int64_t>(1, ScriptContext::frames_for(s)))) return;
        ctx.world().input().key_release(key);
        ctx.run_frames(1);
    });
}

Result<ScriptAction> parse_scroll(const ScriptArgs& args) {
    if (auto count = args.expect_count(1, 1); !count) return make_error(count.error());
    auto notches = args.number(0, "NOTCHES");
    if (!notches) return make_error(notches.error());
    // NOTCHES may be any finite number, negative or fractional. Scrolling has no release, so one
    // frame is enough.
    return ScriptAction([n = float(*notches)](ScriptContext& ctx) {
        ctx.world().input().add_scroll(n);
        ctx.run_frames(1);
    });
}

// `buttons_only`: only a shown button may answer, as for a player's finger.
void run_press(ScriptContext& ctx, const std::string& operation, bool buttons_only) {
    World& world = ctx.world();
    // Stays null until something answers the press, so it serves both as the "found" flag and as
    // the text for the event.
    const char* via = nullptr;
    // The button is tried first, and the operation is called directly only when no button took the
    // press. The else-if keeps one press from running the operation by both routes. In a World
    // without a UiService only the direct call is left.
    if (auto* ui = world.find_service<UiService>(); ui && ui->press(operation))
        via = "button";
    else if (!buttons_only && world.call_operation(operation))
        via = "operation";
    // A lenient miss is recorded with found = false, runs its frame and leaves the run going; a
    // strict miss fails the run below and runs no frame.
    if (!via && buttons_only) {
        EventLog::emit_to(world, "press", {{"operation", operation}, {"found", false}});
        ctx.run_frames(1);
        return;
    }
    if (!via) {
        // A script that presses what is not there has lost track of the game: stop it.
        EventLog::emit_to(world, "press", {{"operation", operation}, {"found", false}});
        ctx.fail("press " + operation + ": no active button or component offers that operation");
        return;
    }
    EventLog::emit_to(world, "press", {{"operation", operation}, {"found", true}, {"via", via}});
    ctx.run_frames(1);
}

Result<ScriptAction> parse_press(const ScriptArgs& args) {
    if (auto count = args.expect_count(1, 2); !count) return make_error(count.error());
    auto buttons_only = optional_if_there(args, 1);
    if (!buttons_only) return make_error(buttons_only.error());
    const std::string& operation = args.text(0);
    // Only the first dot is examined, and it needs text on both sides: "Shop.Buy" passes, while
    // "Shop", ".Buy" and "Shop." are refused when the script is read. Whether anything offers the
    // operation is not known until the line runs.
    auto dot = operation.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == operation.size())
        return make_error("OPERATION must be Type.Operation, got '" + operation + "'");
    return ScriptAction([operation, buttons_only = *buttons_only](ScriptContext& ctx) {
        run_press(ctx, operation, buttons_only);
    });
}

Result<ScriptAction> parse_quit(const ScriptArgs& args) {
    if (auto count = args.expect_count(0, 0); !count) return make_error(count.error());
    // Sets a flag and runs no frame; the runner sees it before the next step. Lines after a quit
    // are never played, yet they must still parse.
    return ScriptAction([](ScriptContext& ctx) { ctx.quit(); });
}

}  // namespace

// The first string is the word a script line starts with, and the second is the usage text added
// to that command's parse errors. Adding a name again replaces the earlier entry, so the names
// here must differ from each other.
void add_engine_commands(ScriptCommands& commands) {
    commands.add("wait", "wait SECONDS", parse_wait);
    commands.add("tap", "tap X Y", parse_tap);
    commands.add("tap-object", "tap-object WHAT [if-there]", parse_tap_object);
    commands.add("drag", "drag X0 Y0 X1 Y1 SECONDS", parse_drag);
    commands.add("key", "key KEY SECONDS", parse_key);
    commands.add("scroll", "scroll NOTCHES", parse_scroll);
    commands.add("press", "press OPERATION [if-there]", parse_press);
    commands.add("quit", "quit", parse_quit);
    add_clock_command(commands);
}

}  // namespace engine
