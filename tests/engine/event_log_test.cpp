// The events file: JSON lines with correct escaping, the engine's notifications turned into
// events, log lines from worker threads, and a file that can't be written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace {

// Reads one JSON value per line. Parsing with exceptions off turns a broken line into a discarded
// value, so the failure names that line and reading goes on.
std::vector<nlohmann::json> read_events(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        EXPECT_FALSE(event.is_discarded()) << "not JSON: " << line;
        EXPECT_TRUE(event.contains("t") && event.contains("kind")) << line;
        events.push_back(event);
    }
    return events;
}

// Keeps the order of the file, which lets the tests index the first, second and later event of a
// kind.
std::vector<nlohmann::json> of_kind(const std::vector<nlohmann::json>& events,
                                    const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e["kind"] == kind) out.push_back(e);
    return out;
}

TEST(EventJson, EscapesTextsAndWritesNumbersAsJson) {
    struct Case {
        engine::EventValue value;
        const char* json;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The length of 9 keeps the NUL inside the string. Bytes that aren't valid UTF-8 become one
    // replacement character each, so the three-byte surrogate gives three. NaN and infinity have
    // no JSON form and are written as null.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x96",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x96\""},
        {"bad \xff end", R"("bad \ufffd end")"},
        {"cut \xc3", R"("cut \ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
        {"too high \xf4\x90\x80\x80", R"("too high \ufffd\ufffd\ufffd\ufffd")"},
        {42, "42"},
        {-7LL, "-7"},
        {0.25, "0.25"},
        {1.0f / 3, "0.3333333432674408"},
        {nan, "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {true, "true"},
    };
    for (const auto& c : cases) {
        std::string line = engine::event_json_line(0, "k", {{"v", c.value}});
        EXPECT_EQ(line, std::string(R"({"t": 0, "kind": "k", "v": )") + c.json + "}");
        // Asks an independent parser too, so a mistake shared by the writer and the expected text
        // is still caught.
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    // Frame times print as the seconds they stand for, not the float step's long tail.
    EXPECT_EQ(engine::event_json_line(90 * double(1.0f / 60), "k", {}),
              R"({"t": 1.5, "kind": "k"})");
}

// Member order matters: the folder comes first and is destroyed last, so the world and its event
// log are gone before the file's folder is.
struct EventsWorld {
    test_support::TempFolder folder;
    std::filesystem::path file = folder / "events.jsonl";
    engine::World world;
    engine::EventLog& events = world.service<engine::EventLog>();

    EventsWorld() { engine::Log::set_stderr_enabled(false); }
};

TEST(EventLog, RecordsLogScenePanelAndPreferenceEventsAtGameTime) {
    EventsWorld w;
    auto prefs = engine::Preferences::open_in_memory();
    ASSERT_TRUE(prefs.ok());
    w.world.set_preferences(std::shared_ptr<engine::Preferences>(std::move(prefs.value())));
    ASSERT_TRUE(w.events.open(w.file).ok());

    auto& scenes = w.world.service<engine::SceneManager>();
    // Only stores how the scene is built. The objects don't exist until the scene has been loaded.
    scenes.register_scene("MapScene", [](engine::World& world) {
        auto& canvas = world.create_object("Canvas");
        canvas.add_component<engine::RectTransform>();
        canvas.add_component<engine::Canvas>();
        world.create_object("ShopPanel", &canvas).add_component<engine::RectTransform>();
    });
    scenes.load("MapScene");
    // The scene event is expected at 1/60 s, so it is this step's time that it carries and not the
    // time of the load call.
    w.world.step(1.0f / 60);
    // Made between two frames, yet the panel event is expected at 2/60 s, the time of the
    // following step.
    w.world.find("ShopPanel")->set_active(false);
    auto& store = w.world.preferences();
    // Five calls on the store must give five events, one for each set and delete. The quoted name
    // also sends escaping through the whole path to the file and back.
    store.SetInt("User_coin", 120);
    store.SetFloat("Volume", 0.5f);
    store.SetString("Name", "Rex \"the\" king");
    store.DeleteKey("Name");
    store.DeleteAll();
    engine::Log::warning("low on balls");
    w.events.emit("spawn", {{"tile", "5241-12663-16"}, {"dino_id", 3}, {"x", 1.5}, {"z", -2.0}});
    w.world.step(1.0f / 60);
    // Closing before the file is read makes sure that nothing is still held in a buffer.
    w.events.close();

    auto events = read_events(w.file);
    auto scene = of_kind(events, "scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0]["name"], "MapScene");
    EXPECT_NEAR(scene[0]["t"].get<double>(), 1 / 60.0, 1e-6);

    auto panels = of_kind(events, "panel");
    // One event for the panel appearing active and one for it being switched off. The canvas
    // around it adds none.
    ASSERT_EQ(panels.size(), 2u);
    // Comparing whole objects also catches fields that shouldn't be there. The time is copied from
    // the event itself so that it can't fail this check.
    EXPECT_EQ(
        panels[0],
        (nlohmann::json{
            {"t", panels[0]["t"]}, {"kind", "panel"}, {"name", "ShopPanel"}, {"active", true}}));
    EXPECT_EQ(panels[1]["active"], false);
    EXPECT_NEAR(panels[1]["t"].get<double>(), 2 / 60.0, 1e-6);

    auto prefs_events = of_kind(events, "prefs");
    ASSERT_EQ(prefs_events.size(), 5u);
    EXPECT_EQ(prefs_events[0]["key"], "User_coin");
    EXPECT_EQ(prefs_events[0]["value"], 120);
    // One half is exact in binary, so going from float to JSON text and back needs no tolerance.
    EXPECT_EQ(prefs_events[1]["value"], 0.5);
    EXPECT_EQ(prefs_events[2]["value"], "Rex \"the\" king");
    EXPECT_EQ(
        prefs_events[3],
        (nlohmann::json{
            {"t", prefs_events[3]["t"]}, {"kind", "prefs"}, {"key", "Name"}, {"deleted", true}}));
    EXPECT_EQ(prefs_events[4]["deleted"], true);
    // Deleting all keys is one event with its own flag instead of a key name, which tells it from
    // the deletion of a single key.
    EXPECT_EQ(prefs_events[4]["all_keys"], true);

    bool warned = false;
    // Searches instead of counting, because other parts of the engine may log lines of their own
    // during the run.
    for (const auto& e : of_kind(events, "log"))
        warned |= e["level"] == "warning" && e["msg"] == "low on balls";
    EXPECT_TRUE(warned);
    auto spawn = of_kind(events, "spawn");
    ASSERT_EQ(spawn.size(), 1u);
    EXPECT_EQ(spawn[0]["dino_id"], 3);
    EXPECT_EQ(spawn[0]["z"], -2.0);
}

TEST(EventLog, KeepsWholeLinesWhenWorkersLogWhileTheMainThreadEmits) {
    EventsWorld w;
    ASSERT_TRUE(w.events.open(w.file).ok());
    // Brings game time to 0.5 s before the threads start, so a worker line stamped with the
    // initial 0 would stand out.
    w.world.run_for(0.5);
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            // The thread and line numbers make each message unique, so a missing one can be
            // noticed by counting different texts.
            for (int i = 0; i < kLines; ++i)
                engine::Log::info("worker " + std::to_string(t) + " line " + std::to_string(i));
        });
    // Runs on the main thread while the workers log, so both ways into the file compete for it.
    for (int i = 0; i < kLines; ++i)
        w.events.emit("tile", {{"name", "x-y-16"}, {"action", "built"}});
    // All workers must have finished before the file is closed, or their last lines could come too
    // late to be written.
    for (auto& worker : workers) worker.join();
    w.events.close();

    auto events = read_events(w.file);
    std::set<std::string> worker_lines;
    for (const auto& e : of_kind(events, "log")) {
        worker_lines.insert(e["msg"].get<std::string>());
        EXPECT_NEAR(e["t"].get<double>(), 0.5, 1e-4);  // workers see the latest frame's time
    }
    // 4 threads with 200 lines each give 800 different texts. A lost line lowers the count, and
    // two lines mixed together would already have failed to parse.
    EXPECT_EQ(worker_lines.size(), std::size_t(kThreads * kLines));
    EXPECT_EQ(of_kind(events, "tile").size(), std::size_t(kLines));
}

TEST(EventLog, AFileThatCantBeWrittenIsReportedOnceAndTheRunGoesOn) {
    EventsWorld w;
    // The folder doesn't exist, so the failure shows on opening and is returned to the caller with
    // the path in the text.
    auto missing = w.events.open(w.folder / "no-such-folder" / "events.jsonl");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no-such-folder/events.jsonl couldn't be opened"),
              std::string::npos);

    // This Linux device can be opened but refuses each write as if the disk were full, which tests
    // a failure after a successful open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    // Forgets earlier messages so that the count at the end covers this failure alone.
    engine::Log::clear_recent();
    ASSERT_TRUE(w.events.open("/dev/full").ok());
    w.events.emit("origin", {{"lat", 37.78}, {"lon", -122.41}});
    // A single event is enough to close the log, so the failed write is noticed within emit and
    // not at some later flush.
    EXPECT_FALSE(w.events.is_open());
    w.world.run_for(0.1);
    // Emitting again after the failure must neither stop the run nor add a second report, which
    // the final count of 1 confirms.
    w.events.emit("origin", {{"lat", 37.78}, {"lon", -122.41}});
    w.world.run_for(0.1);
    EXPECT_EQ(engine::Log::count("Events file /dev/full couldn't be written"), 1u);
}

}  // namespace
