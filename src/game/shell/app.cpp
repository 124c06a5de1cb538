/*
 * Assembles one run and then plays it. start() prepares the world in a fixed order: script, events
 * file, preferences store, adverts, templates and scenes, and last the load of the splash scene; a
 * stage that fails ends it with an exit code. run() plays the stored script through a ScriptRunner
 * or, without one, calls the host's frame step until it answers false. start() has to answer
 * kExitOk before run() is called, since the script and the scenes come from it.
 */
#include "game/shell/app.h"
#include "game/catching/store_links.h"

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_runner.h"
#include "engine/text_file.h"
#include "engine/world.h"
#include "game/ads/ads_setup.h"
#include "game/content/map_scene.h"
#include "game/content/models/model_templates.h"
#include "game/promo/promo_config.h"
#include "game/shell/invariant_watch.h"
#include "game/shell/startup_scenes.h"

namespace game {

namespace {

// 1 << 20 is 1,048,576 bytes, the limit for a script read from disk; the built-in demo script
// isn't measured against it.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

const char* end_words(engine::ScriptEnd end) {
    // There is no default case, so a compiler can warn when a new ScriptEnd has no words. The
    // return after the switch serves a value outside the list.
    switch (end) {
        case engine::ScriptEnd::Ended:
            return "at its end";
        case engine::ScriptEnd::Quit:
            return "on quit";
        case engine::ScriptEnd::HostClosed:
            return "when the window closed";
        case engine::ScriptEnd::Failed:
            return "at a failed script line";
    }
    return "";
}

}  // namespace

App::App(AppConfig config)
    : config_(std::move(config)), world_(std::make_unique<engine::World>()) {}

// Defined here, where engine::World is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
App::~App() = default;

int App::start() {
    // The clock is moved out, so config().clock is null from here on.
    if (config_.clock) world_->set_clock(std::move(config_.clock));
    if (config_.seed) world_->random().seed(*config_.seed);

    // The script is read first: a typo stops the run before anything is opened or written.
    if (int code = read_script()) return code;
    if (config_.check_invariants) watch_invariants(*world_);
    if (config_.events) {
        if (int code = check_events_file()) return code;
        auto& events = world_->service<engine::EventLog>();
        if (auto opened = events.open(*config_.events); !opened) {
            engine::Log::error(opened.error());
            return kExitFailure;
        }
        for (const auto& line : config_.early_log) events.emit_log(line);
    }
    // Comes after the events log is made, because open_store attaches an existing log to the
    // preferences and would find none if the order were turned round.
    if (int code = open_store()) return code;
    // The adverts run from before the first scene to the end (the loading screen expects them).
    if (config_.install_ad_sdks) config_.install_ad_sdks(*world_);
    create_ads_manager(*world_, config_.settings);

    // The dinosaurs' and the player's figures, before any scene makes one.
    models::register_model_templates(*world_);
    auto& links = world_->service<StoreLinks>();
    links.other_apps = config_.settings.store_links;
    links.app_package_id = config_.settings.app_package_id;
    auto& scenes = world_->service<engine::SceneManager>();
    MapSceneConfig map_config;
    map_config.demo_place = config_.settings.demo_place;
    map_config.tile_source = config_.settings.tile_source;
    map_config.cache_folder = config_.data_folder / "tiles";
    // A headless run asks for no tile workers, whatever the settings say.
    map_config.tile_workers = config_.headless ? 0 : config_.settings.window_tile_workers;
    map_config.share_link = config_.settings.share_link;
    register_map_scene(scenes, map_config);
    register_startup_scenes(scenes);
    // Set before any scene loads, since the map scene's promotion interface reads it while it is
    // being built.
    set_promo_config(*world_, config_.settings, config_.data_folder);
    scenes.load(std::string(kSplashSceneName));

    if (config_.screenshot && config_.headless)
        engine::Log::warning(
            "--screenshot is ignored in a headless run: only the window draws pictures");
    engine::Log::info(std::string("Dinoroam starting ") +
                      (config_.headless ? "headless" : "in a window") + ", data folder " +
                      config_.data_folder.string());
    return kExitOk;
}

int App::check_events_file() {
    // Opening the events file empties it: it must not be a file the run reads or keeps.
    auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        std::error_code ignored;
        // weakly_canonical follows links, removes dots and accepts a path whose end doesn't exist
        // yet. So "data/./x" and "data/x" compare equal even before the file is first made.
        return std::filesystem::weakly_canonical(a, ignored) ==
               std::filesystem::weakly_canonical(b, ignored);
    };
    const auto& events = *config_.events;
    const char* clash = nullptr;
    if (same(events, config_.data_folder / engine::Preferences::kFileName))
        clash = "the preferences store";
    else if (config_.script && same(events, *config_.script))
        clash = "the script";
    if (!clash) return kExitOk;
    engine::Log::error("The events file " + events.string() + " is " + clash +
                       ": it would be overwritten");
    return kExitUsage;
}

// Chooses the text by what the run has: a named script first, then the demo script of a headless
// run. With neither, script_ stays empty, which run() takes as a run driven by the host's frames
// alone. An unreadable file gives kExitFailure, a text that doesn't parse kExitUsage.
int App::read_script() {
    std::string text;
    std::string origin = "built-in demo script";
    if (config_.script) {
        origin = "script " + config_.script->string();
        auto read = engine::read_text_file(*config_.script, kMaxScriptBytes);
        if (!read) {
            engine::Log::error("The " + origin + " " + read.error());
            return kExitFailure;
        }
        text = std::move(read.value());
    } else if (config_.headless && !config_.demo_script.empty()) {
        text = config_.demo_script;
    } else {
        return kExitOk;  // a window without a script is played by hand
    }
    auto script = world_->service<engine::ScriptCommands>().parse(text);
    if (!script) {
        engine::Log::error("The " + origin + " stops at " + script.error());
        return kExitUsage;
    }
    script_ = std::move(script.value());
    return kExitOk;
}

int App::open_store() {
    auto store = engine::Preferences::open(config_.data_folder / engine::Preferences::kFileName);
    if (!store) {
        engine::Log::error("The preferences store couldn't be opened: " + store.error());
        return kExitFailure;
    }
    // Shared, because the world keeps a reference while the frame hook below follows the store
    // through a weak one.
    std::shared_ptr<engine::Preferences> prefs(std::move(store.value()));
    world_->set_preferences(prefs);
    // Changes the store had to keep in memory (a lock, a full disk) are retried between frames,
    // paced in the game's unscaled time.
    prefs->set_clock([world = world_.get()] { return world->time().unscaled_time; });
    // The world holds this hook, so a strong pointer in it would lengthen the store's life. Once
    // the store is gone, lock() gives null and the hook does nothing.
    world_->add_phase_hook(engine::FramePhase::AfterFrame, [weak = std::weak_ptr(prefs)] {
        if (auto kept = weak.lock()) kept->retry_pending();
    });
    // Only a log that already exists is attached; start() makes one when an events file was asked
    // for.
    if (auto* events = world_->find_service<engine::EventLog>())
        events->watch_preferences(world_->preferences());
    return kExitOk;
}

int App::run(const engine::FrameStep& frame) {
    if (!script_) {
        // An empty step tests false. With no script either, nothing could advance the run or end
        // it.
        if (!frame) {
            engine::Log::error("Nothing to run: a run without a script needs a window");
            return kExitFailure;
        }
        // The call that answers false isn't counted: true, true, false gives 2 frames.
        long frames = 0;
        while (frame()) ++frames;
        // Played by hand, the run ends when its window closes; the events say so as a scripted
        // run's do.
        engine::Log::info("Run finished when the window closed after " + std::to_string(frames) +
                          " frames");
        engine::EventLog::emit_to(*world_, "run", {{"result", "closed"}, {"frames", frames}});
        return kExitOk;
    }
    engine::ScriptRunner runner(*world_, frame);
    engine::ScriptEnd end = runner.run(*script_);
    engine::Log::info("Run finished " + std::string(end_words(end)) + " after " +
                      std::to_string(runner.frames_run()) + " frames");
    // Null when no watch was set up for this run; the script's end alone then decides the exit
    // code.
    const auto* watch = world_->find_service<InvariantWatch>();
    if (watch) watch->report();
    const bool broken = watch && watch->breaks() > 0;
    // Groups as (Failed or broken) ? failure : ok. A script that reaches its end still fails the
    // run if the watch counted a break, while a quit or a closed window without breaks gives
    // kExitOk.
    return end == engine::ScriptEnd::Failed || broken ? kExitFailure : kExitOk;
}

}  // namespace game
