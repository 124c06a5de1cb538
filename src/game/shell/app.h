// App: the game assembled for one run: the World with its clock, random seed, preferences store
// (in the data folder), events file and scenes, and the script that drives it. The executable's
// main and in-process tests both build the run through it; the host (the headless loop or the
// desktop window) supplies the frames. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"
#include "game/shell/settings.h"

namespace engine {
class World;
}

namespace game {

// Process exit codes of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a folder, file or the store failed, or a script step did
inline constexpr int kExitUsage = 2;    // a bad option, setting or script line

struct AppConfig {
    bool headless = true;
    std::optional<std::filesystem::path> script;
    std::string demo_script;  // what a headless run without a script plays
    std::optional<std::filesystem::path> events;
    std::filesystem::path data_folder;  // exists; the preferences store lives in it
    Settings settings;
    std::unique_ptr<engine::WallClock> clock;  // null: the machine's clock
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> track;       // a GPS track to replay
    std::optional<std::filesystem::path> screenshot;  // a PNG of the window after the script
    bool check_invariants = false;  // check the run's state after every frame (InvariantWatch)
    // Lines logged while the run was being prepared, before any events file could be open;
    // they lead the events file, so it holds every line of the run.
    std::vector<engine::LogLine> early_log;
    // Installs the run's ad SDKs (the program chooses them); called once the store is open and
    // the events file is writing, just before the ads manager is made. Empty: no adverts.
    std::function<void(engine::World&)> install_ad_sdks;
};

class App {
  public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets the run up. 0 when ready; otherwise the reason is logged and the exit code returned.
    int start();
    // Plays the script (a headless run without one plays the demo script) with `frame` as its
    // step, the headless 60 Hz step when empty. A windowed run without a script runs `frame`
    // until the host closes, then reports the end as a "run" event (result "closed", frames).
    // Answers the exit code.
    int run(const engine::FrameStep& frame = {});

    engine::World& world() { return *world_; }
    const AppConfig& config() const { return config_; }

  private:
    int read_script();
    int check_events_file();
    int open_store();

    AppConfig config_;
    std::unique_ptr<engine::World> world_;
    std::optional<engine::Script> script_;
};

}  // namespace game
