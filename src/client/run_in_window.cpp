/*
 * Sets up a windowed run in order, plays it and turns the outcome into an exit code. The window is
 * opened and the sounds and the screenshot command are registered before the app starts, and the
 * app then runs on a frame step that the window supplies.
 */
#include "client/run_in_window.h"

#include "client/screenshot_command.h"
#include "client/synthesized_clips.h"
#include "client/window_frame_grabber.h"
#include "client/window_host.h"
#include "engine/audio/audio_clips.h"
#include "engine/log.h"
#include "engine/script/script_commands.h"
#include "engine/world.h"
#include "game/shell/app.h"

namespace client {

int run_in_window(game::App& app) {
    engine::World& world = app.world();
    WindowOptions options;
    // The settings accept only the modes the window knows.
    options.smoothing =
        parse_smoothing_mode(app.config().settings.window_smoothing).value_or(SmoothingMode::Auto);
    auto host = WindowHost::open(world, options, app.config().data_folder);
    if (!host) {
        engine::Log::error("The window could not be opened: " + host.error());
        return game::kExitFailure;
    }
    WindowHost& window = *host.value();
    // Photos show the window's picture in place of the stand-in colour.
    WindowFrameGrabberInstall grabber(world, window);
    engine::Log::info("F12 saves a screenshot into " + app.config().data_folder.string());
    register_synthesized_clips(world.service<engine::AudioClips>());
    add_screenshot_command(
        world.service<engine::ScriptCommands>(),
        [&window](const std::filesystem::path& file) { return window.save_screenshot(file); });
    // A nonzero code from start ends the run before a frame is played or a screenshot saved.
    if (int code = app.start()) return code;

    const bool scripted = app.config().script.has_value();
    int code =
        app.run(scripted ? engine::FrameStep([&window] { return window.fixed_frame(); })
                         : engine::FrameStep([&window] { return window.real_time_frame(); }));
    // Taken while the window is still open. A failure is logged here and left to the check below.
    if (const auto& file = app.config().screenshot) {
        if (auto saved = window.save_screenshot(*file); !saved) engine::Log::error(saved.error());
    }
    // Only a good result is changed, so a failure code from the run itself is kept.
    if (code == game::kExitOk && window.any_screenshot_failed()) code = game::kExitFailure;
    return code;
}

void prepare_headless(game::App& app) {
    add_screenshot_command(app.world().service<engine::ScriptCommands>(), {});
}

}  // namespace client
