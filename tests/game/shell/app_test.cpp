// The game assembled for a run, in-process: the headless demo with its events, scripts from
// files, bad scripts stopping the start, the clock and seed options, the store in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/content/map_scene.h"
#include "game/shell/app.h"
#include "game/shell/sound_manager.h"
#include "support/temp_folder.h"

namespace {

// Starts and runs whole game::App objects in-process and judges them by exit code, log, events
// file and stored preferences. AppRun owns a temporary folder and hands out a headless config
// pointing into it; a test changes that config, moves it into an App, calls start and then, where
// frames are needed, run. read_events parses the events file afterwards, one JSON object per line.
// Several Apps can share one AppRun to act as successive starts over the same store, and the
// AppRun is declared before its Apps so that the folder outlives them.
struct AppRun {
    test_support::TempFolder folder;
    // Built from folder, so it has to stay declared below it: members are initialised in order of
    // declaration.
    std::filesystem::path events = folder / "events.jsonl";

    AppRun() { engine::Log::set_stderr_enabled(false); }

    game::AppConfig config() {
        game::AppConfig c;
        c.headless = true;
        c.events = events;
        c.data_folder = folder.path();
        return c;
    }
    // The file name is fixed, so a second call in the same AppRun overwrites the first script.
    std::filesystem::path write_script(const std::string& text) {
        auto file = folder / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    std::vector<nlohmann::json> read_events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(events);
        // parse throws on a line that is not complete JSON, so a broken or half-written record
        // fails the test instead of being skipped.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST(App, HeadlessDemoPlaysTheMapSceneRecordsEveryEventKindAndKeepsTheStore) {
    AppRun run;
    // The first pass finds no coins, takes the fallback 100 and stores 101; the second gets 102
    // only if it reads that 101 back from disk. The App is destroyed at the end of each pass,
    // before the next one opens the store.
    for (int expected_coins = 101; expected_coins <= 102; ++expected_coins) {
        auto config = run.config();
        // With no location source the map goes straight to the demo place.
        config.demo_script = "wait 2\n";
        game::App app(std::move(config));
        ASSERT_EQ(app.start(), game::kExitOk);
        auto& prefs = app.world().preferences();
        prefs.SetInt("User_coin", prefs.GetInt("User_coin", 100) + 1);
        ASSERT_EQ(app.run(), game::kExitOk);
        EXPECT_EQ(app.world().preferences().GetInt("User_coin"), expected_coins);
    }

    std::set<std::string> kinds;
    std::string scene, run_result;
    for (const auto& e : run.read_events()) {
        kinds.insert(e["kind"]);
        // A later record overwrites an earlier one, so the last scene and the last run result in
        // the file are the ones compared.
        if (e["kind"] == "scene") scene = e["name"];
        if (e["kind"] == "run") run_result = e["result"];
    }
    for (const char* kind : {"log", "scene", "prefs", "script", "origin", "run"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_EQ(scene, game::kMapSceneName);
    EXPECT_EQ(run_result, "ended");
}

TEST(App, TheMapSceneStartsItsMusic) {
    AppRun run;
    auto config = run.config();
    config.demo_script = "wait 1\n";
    config.clock = engine::ManualClock::at_local({2026, 7, 1, 12, 0, 0}, std::chrono::hours(0));
    game::App app(std::move(config));
    ASSERT_EQ(app.start(), game::kExitOk);
    ASSERT_EQ(app.run(), game::kExitOk);
    game::SoundManager* sound = game::SoundManager::instance(app.world());
    ASSERT_NE(sound, nullptr);
    engine::AudioSource* music = sound->musicSource.get();
    // ASSERT rather than EXPECT, since the lines below dereference the pointer.
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->is_playing());
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name, game::music_clips::kMap);
}

TEST(App, ScriptsComeFromFilesAndABadOneStopsTheStartBeforeAnythingIsWritten) {
    // A script file that cannot be read failed as a file (1); a bad line is a usage error (2).
    struct Case {
        const char* script;  // nullptr: the path below
        const char* path;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {nullptr, "missing.txt", "does not exist", game::kExitFailure},
        {nullptr, ".", "is not a regular file", game::kExitFailure},
        {nullptr, "/dev/zero", "is not a regular file", game::kExitFailure},
        {"wait 1\njump\n", "", "stops at line 2: unknown command 'jump'", game::kExitUsage},
        {"# fine\nwait soon\n", "", "stops at line 2: wait SECONDS must be a number",
         game::kExitUsage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh folder for each case, so the checks that no events file and no store exist
        // cannot be upset by an earlier case.
        AppRun run;
        // Log::contains looks through recent lines, and without clearing them a message from the
        // previous case could satisfy this one; two cases expect the same text.
        engine::Log::clear_recent();
        auto config = run.config();
        // Joined to the temporary folder, "missing.txt" names nothing and "." names the folder
        // itself, a directory.
        config.script = c.script ? run.write_script(c.script) : run.folder / c.path;
        // An absolute device path, used as it stands. Reading it would never reach an end, so
        // start has to turn it down by its file type.
        if (std::string(c.path) == "/dev/zero") config.script = c.path;
        game::App app(std::move(config));
        EXPECT_EQ(app.start(), c.code);
        EXPECT_TRUE(engine::Log::contains(c.message)) << c.message;
        EXPECT_FALSE(std::filesystem::exists(run.events));
        EXPECT_FALSE(std::filesystem::exists(run.folder / engine::Preferences::kFileName));
    }

    AppRun run;
    auto config = run.config();
    config.script = run.write_script("wait 2\nquit\nwait 100\n");
    game::App app(std::move(config));
    ASSERT_EQ(app.start(), game::kExitOk);
    EXPECT_EQ(app.run(), game::kExitOk);
    // Two seconds at 60 frames each make 120; quit then ends the run, so the wait of 100 seconds
    // is never played.
    EXPECT_EQ(app.world().time().frame_count, 120);
    EXPECT_EQ(run.read_events().back()["msg"], "Run finished on quit after 120 frames");
}

TEST(App, ARunPlayedByHandReportsItsEndWhenTheWindowCloses) {
    AppRun run;
    auto config = run.config();
    config.headless = false;  // a window without a script
    game::App app(std::move(config));
    ASSERT_EQ(app.start(), game::kExitOk);
    int frames = 0;
    // Without a script the callback drives the run: it steps the World itself and returns whether
    // to go on. Calls 1 to 30 step a frame each, and call 31 sees frames == 30 and returns false
    // without stepping, so 30 frames are reported.
    EXPECT_EQ(app.run([&] {
        if (frames == 30) return false;  // the player closes the window
        app.world().step(1.0f / 60);
        return ++frames > 0;
    }),
              game::kExitOk);
    const auto events = run.read_events();
    ASSERT_FALSE(events.empty());
    const nlohmann::json& last = events.back();
    EXPECT_EQ(last["kind"], "run");
    EXPECT_EQ(last["result"], "closed");
    EXPECT_EQ(last["frames"], 30);
    // The log line comes just before the closing run record, hence the second entry from the end.
    EXPECT_EQ(events[events.size() - 2]["msg"],
              "Run finished when the window closed after 30 frames");
}

TEST(App, ClockStartsAtTheGivenTimeAndMovesWithGameTimeAndTheSeedFixesTheDraws) {
    AppRun run;
    auto config = run.config();
    config.script = run.write_script("wait 45\n");
    // 45 seconds of game time after 23:59:30 is 00:00:15, which carries the clock over midnight
    // into 25 December.
    config.clock = engine::ManualClock::at_local({2024, 12, 24, 23, 59, 30}, std::chrono::hours(1));
    config.seed = 7;
    game::App app(std::move(config));
    ASSERT_EQ(app.start(), game::kExitOk);
    engine::Random same_seed(7);
    // Compared before run, while both generators are at their first draw; a draw taken during
    // start would shift the sequence and break this.
    EXPECT_EQ(app.world().random().value(), same_seed.value());

    ASSERT_EQ(app.run(), game::kExitOk);
    engine::DateTime now = app.world().clock().local_now();
    EXPECT_EQ((std::vector<int>{now.year, now.month, now.day, now.hour, now.minute, now.second}),
              (std::vector<int>{2024, 12, 25, 0, 0, 15}));
}

TEST(App, LinesLoggedBeforeTheStartLeadTheEventsFileAndAnUnwritableOneFailsTheStart) {
    AppRun run;
    auto config = run.config();
    config.early_log = {{engine::LogLevel::Info, "Data folder: somewhere"}};
    game::App app(std::move(config));
    ASSERT_EQ(app.start(), game::kExitOk);
    // Read after start alone, without run, so the early lines must already be in the file by then.
    auto events = run.read_events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["msg"], "Data folder: somewhere");

    auto unwritable = run.config();
    // The parent folder does not exist, so the file cannot be created; that is a failure, not a
    // usage error.
    unwritable.events = run.folder / "missing-folder" / "events.jsonl";
    game::App failing(std::move(unwritable));
    EXPECT_EQ(failing.start(), game::kExitFailure);
}

TEST(App, RefusesAnEventsFileThatWouldOverwriteTheStoreOrTheScript) {
    AppRun run;
    {
        // The inner scope destroys this App before the others start, and the 250 coins have to be
        // in the store file by then for the last checks to hold.
        game::App first(run.config());
        ASSERT_EQ(first.start(), game::kExitOk);
        first.world().preferences().SetInt("User_coin", 250);
    }
    auto script = run.write_script("wait 1\n");
    // The second path names the store through an extra "." step, so comparing the paths as plain
    // text would miss the clash.
    const std::filesystem::path clashes[] = {run.folder / engine::Preferences::kFileName,
                                             run.folder / "." / engine::Preferences::kFileName,
                                             script};
    for (const auto& file : clashes) {
        auto config = run.config();
        // Set in every case, so that the third clash, events written over the script, has a script
        // to hit.
        config.script = script;
        config.events = file;
        game::App app(std::move(config));
        EXPECT_EQ(app.start(), game::kExitUsage) << file;
    }
    // Opened afresh from disk: finding 250 coins and the script's text shows that the refused
    // starts had not emptied either file first.
    auto store = engine::Preferences::open(run.folder / engine::Preferences::kFileName);
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(store.value()->GetInt("User_coin"), 250);
    std::ifstream kept(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "wait 1\n");
}

}  // namespace
