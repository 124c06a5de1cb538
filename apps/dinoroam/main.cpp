// dinoroam: the game. Reads the command line, settings and data folder, assembles the run and
// hands it to the headless loop (or, in builds with one, the window).
#include <cstdio>
#include <vector>

#include "ads_wiring.h"
#include "command_line.h"
#include "demo_script.h"
#include "engine/log.h"
#include "engine/text_file.h"
#include "game/shell/app.h"
#include "game/shell/settings.h"
#include "location_wiring.h"
#include "map/tile_memory.h"
#include "media_wiring.h"
#include "platform/data_folder.h"
#include "run_mode.h"
#include "system_wiring.h"
#ifdef DINOROAM_HAVE_CLIENT
#include "client/run_in_window.h"
#endif

namespace {

int usage_error(const std::string& message) {
    std::fprintf(stderr, "dinoroam: %s\nTry 'dinoroam --help' for the options.\n", message.c_str());
    return game::kExitUsage;
}

// A file the player named that cannot be read failed as a file, not as an option.
int file_error(const std::string& message) {
    std::fprintf(stderr, "dinoroam: %s\n", message.c_str());
    return game::kExitFailure;
}

// Keeps the lines logged before the run can open its events file, to hand them to it.
class EarlyLog {
  public:
    EarlyLog()
        : listener_(engine::Log::add_listener(
              [this](const engine::LogLine& line) { lines_.push_back(line); })) {}
    ~EarlyLog() { stop(); }
    std::vector<engine::LogLine> take() {
        stop();
        return std::move(lines_);
    }

  private:
    void stop() {
        if (listener_) engine::Log::remove_listener(listener_);
        listener_ = 0;
    }
    std::vector<engine::LogLine> lines_;
    int listener_;
};

}  // namespace

int main(int argc, char** argv) {
    map::keep_freed_tile_memory();
    EarlyLog early_log;
    auto parsed = parse_command_line(argc, argv);
    if (!parsed) return usage_error(parsed.error());
    CommandLine& cl = parsed.value();
    if (cl.help) {
        std::fputs(help_text(kWindowModeBuilt).c_str(), stdout);
        return game::kExitOk;
    }

    RunMode mode = choose_run_mode(cl.headless, kWindowModeBuilt, platform::process_environment);
    if (mode == RunMode::Headless && !cl.headless) {
        engine::Log::info(
            kWindowModeBuilt
                ? "No display (DISPLAY and WAYLAND_DISPLAY are unset): running headless"
                : "This build has no window: running headless");
    }

    if (cl.settings) {
        if (auto readable = engine::read_text_file(*cl.settings, game::kMaxSettingsFileBytes);
            !readable)
            return file_error("the settings file " + cl.settings->string() + " " +
                              readable.error());
    }
    game::SettingsSources sources;
    sources.settings_file = cl.settings;
    if (cl.tiles) sources.flags.emplace_back("tile_source", *cl.tiles);
    if (cl.deny) sources.flags.emplace_back("denied_permissions", *cl.deny);
    auto settings = game::load_settings(sources, platform::process_environment);
    if (!settings) return usage_error(settings.error());

    auto folder = platform::DataFolder::open(cl.data_dir);
    if (!folder) return game::kExitFailure;  // the data folder has logged why

    game::AppConfig config;
    config.headless = mode == RunMode::Headless;
    config.script = cl.script;
    config.demo_script = headless_demo_script();
    config.events = cl.events;
    config.data_folder = folder->path();
    config.settings = std::move(settings.value());
    config.clock = std::move(cl.clock);
    config.seed = cl.seed;
    config.track = cl.track;
    config.screenshot = cl.screenshot;
    config.check_invariants = cl.check_invariants;

    config.early_log = early_log.take();
    config.install_ad_sdks = [settings = config.settings](engine::World& world) {
        install_ad_network(world, settings);
    };
    game::App app(std::move(config));
    // A window played by hand follows a real GPS through gpsd; scripted runs feed the fixes.
    bool use_gpsd = mode == RunMode::Window && !cl.script;
    if (int code = install_location_devices(app.world(), cl.track, use_gpsd)) return code;
    install_system_devices(app.world(), app.config().settings, mode == RunMode::Window);
    install_media_devices(app.world(), folder->path(), cl.script.has_value());
#ifdef DINOROAM_HAVE_CLIENT
    if (mode == RunMode::Window) return client::run_in_window(app);
    client::prepare_headless(app);
#endif
    if (int code = app.start()) return code;
    return app.run();
}
