// Playing scripts at the fixed 60 Hz step: wait timing, taps and presses reaching operations,
// key holds, drags, and the ways a run ends.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace {

using engine::Vec2;

// What the game would see each frame: touch 0 and the space key.
struct InputRecorder : engine::Component {
    // One entry per frame, empty when there is no touch, so an index is a frame number and the
    // size is the number of frames stepped.
    std::vector<std::optional<engine::Touch>> touch0;
    std::vector<bool> space;
    int space_downs = 0, space_ups = 0;
    void update() override {
        const auto& input = world().input();
        touch0.push_back(input.touch_count() ? std::optional(input.touch(0)) : std::nullopt);
        space.push_back(input.key("space"));
        // Adds 1 for a frame in which the key went down, so this counts presses, while `space`
        // shows how long each was held.
        space_downs += input.key_down("space");
        space_ups += input.key_up("space");
    }
};

// The target of the press commands. Once awake it answers to two operation names, which scripts
// write after the type's name and a dot, and it records the calls in order.
struct UIMapController : engine::Component {
    std::vector<std::string> calls;
    void awake() override {
        bind("ShowShop", [this] { calls.push_back("ShowShop"); });
        bind("GoCatch", [this] { calls.push_back("GoCatch"); });
    }
};

// A world that already holds a recorder and a controller, so a run is observed from its first
// frame. Both references are to components that live in `world`, which must therefore stay
// declared first. At 1080 by 1920, script points equal pixels until a test resizes the screen.
struct ScriptWorld {
    engine::World world;
    InputRecorder& recorder = world.create_object("recorder").add_component<InputRecorder>();
    UIMapController& controller =
        world.create_object("controller").add_component<UIMapController>();

    ScriptWorld() {
        engine::Log::set_stderr_enabled(false);
        // Recent log lines are shared by all worlds. Without this, Log::contains could find a
        // message left by an earlier test.
        engine::Log::clear_recent();
        world.screen().resize(1080, 1920);
    }

    // A 200 x 100 button at the screen centre (pixels 440..640, 910..1010) bound to ShowShop.
    void add_shop_button() {
        auto& canvas = world.create_object("canvas");
        canvas.add_component<engine::RectTransform>();
        canvas.add_component<engine::Canvas>();
        auto& o = world.create_object("ShopButton", &canvas);
        o.add_component<engine::RectTransform>().size_delta = {200, 100};
        o.add_component<engine::Image>();
        o.add_component<engine::Button>().on_click.add(engine::Ref<engine::Component>(&controller),
                                                       "ShowShop");
    }

    // Parses `text` and plays it to its end. With no `frame` the runner steps the world by itself;
    // a function passed in must step it and return whether to go on. Each call makes a new runner
    // on the same world, so frame counts and recordings add up over several calls.
    engine::ScriptEnd run(const char* text, engine::FrameStep frame = {}) {
        auto script = world.service<engine::ScriptCommands>().parse(text);
        EXPECT_TRUE(script.ok()) << script.error();
        engine::ScriptRunner runner(world, std::move(frame));
        return runner.run(*script);
    }
};

TEST(ScriptRunner, WaitRunsWholeFramesAtSixtyHertz) {
    struct Case {
        const char* script;
        std::int64_t frames;
    };
    // The frame count is the time times 60, rounded to the nearest whole: 0.01 s is 0.6 of a frame
    // and gives 1, while 0.005 s is 0.3 and gives 0.
    const Case cases[] = {
        {"wait 1.5", 90},         {"wait 0", 0},     {"wait 0.01", 1}, {"wait 0.005", 0},
        {"wait 1\nwait 0.5", 90}, {"wait 60", 3600},
    };
    for (const auto& c : cases) {
        ScriptWorld w;
        EXPECT_EQ(w.run(c.script), engine::ScriptEnd::Ended);
        EXPECT_EQ(w.world.time().frame_count, c.frames) << c.script;
        EXPECT_NEAR(w.world.time().time, c.frames / 60.0, 1e-4) << c.script;
    }
}

TEST(ScriptRunner, TapPressesAndReleasesTouchZeroOverTwoFramesAndClicksTheButtonUnderIt) {
    ScriptWorld w;
    w.add_shop_button();
    w.run("tap 540 960\ntap 100 100");

    EXPECT_EQ(w.controller.calls, std::vector<std::string>{"ShowShop"});  // the second tap missed
    // Two frames per tap: entries 0 and 1 belong to the first, 2 and 3 to the second.
    ASSERT_EQ(w.recorder.touch0.size(), 4u);
    // Stops the test if an entry is empty, because the lines below dereference both.
    ASSERT_TRUE(w.recorder.touch0[0] && w.recorder.touch0[1]);
    EXPECT_EQ(w.recorder.touch0[0]->phase, engine::TouchPhase::Began);
    EXPECT_EQ(w.recorder.touch0[1]->phase, engine::TouchPhase::Ended);
    EXPECT_EQ(w.recorder.touch0[1]->position, Vec2(540, 960));
    EXPECT_EQ(w.recorder.touch0[3]->position, Vec2(100, 100));
}

TEST(ScriptRunner, TapAndDragPointsAreThoseOfThePortraitScreenWhateverTheWindowSize) {
    ScriptWorld w;
    w.world.screen().resize(480, 800);  // the desktop window
    w.run("tap 540 960\ndrag 0 0 1080 1920 0.05");

    const auto& t = w.recorder.touch0;
    // The tap takes 2 frames. The drag takes 5: one to begin, 0.05 * 60 = 3 to move and one to
    // end.
    ASSERT_EQ(t.size(), 7u);
    // Each axis is scaled by itself from 1080 by 1920 to the window: 540 * 480 / 1080 = 240 and
    // 960 * 800 / 1920 = 400.
    EXPECT_EQ(t[0]->position, Vec2(240, 400));  // the middle of the window
    EXPECT_EQ(t[2]->position, Vec2(0, 0));
    EXPECT_EQ(t.back()->position, Vec2(480, 800));
}

TEST(ScriptRunner, TapObjectTapsTheNearestMatchOnScreenAndFailsTheRunWithoutOne) {
    ScriptWorld w;
    auto& eye = w.world.create_object("Eye");
    eye.add_component<engine::Camera>();  // at the origin, looking along +z
    auto place = [&](const char* name, const char* tag, engine::Vec3 at) {
        auto& o = w.world.create_object(name);
        o.tag = tag;
        o.transform().set_position(at);
    };
    // "far" and "near" both appear at the centre of the picture, so only distance can decide
    // between them. "far" is created first, so picking the first match would fail. "behind" is
    // closer than either but out of view.
    place("far", "Dino", {0, 0, 40});
    place("near", "Dino", {0, 0, 10});
    place("behind", "Dino", {0, 0, -5});
    place("aside", "Dino", {100, 0, 5});  // outside the picture
    // Its tag differs from its name, so "tap-object Player" can only find it by name.
    place("Player", "Untagged", {0, 0, 20});

    EXPECT_EQ(w.run("tap-object Dino\ntap-object Player"), engine::ScriptEnd::Ended);
    ASSERT_EQ(w.recorder.touch0.size(), 4u);
    EXPECT_NEAR(w.recorder.touch0[0]->position.x, 540, 0.5);  // "near", at the centre
    EXPECT_NEAR(w.recorder.touch0[0]->position.y, 960, 0.5);
    EXPECT_TRUE(engine::Log::contains("taps \"near\""));
    EXPECT_TRUE(engine::Log::contains("taps \"Player\""));

    // The wait is there to show that the run stops: had it been played, 60 more entries would have
    // been recorded.
    EXPECT_EQ(w.run("tap-object Markers1\nwait 1"), engine::ScriptEnd::Failed);
    EXPECT_TRUE(engine::Log::contains("no object tagged or named 'Markers1' is on screen"));
    EXPECT_EQ(w.recorder.touch0.size(), 4u);  // no tap and no more frames after the failure
}

TEST(ScriptRunner, PressClicksTheBoundButtonElseCallsTheOperationElseFails) {
    test_support::TempFolder folder;
    ScriptWorld w;
    w.add_shop_button();
    ASSERT_TRUE(w.world.service<engine::EventLog>().open(folder / "events.jsonl").ok());
    // One press for each outcome: ShowShop has a button, GoCatch only a bound operation, and
    // Nothing has neither.
    EXPECT_EQ(w.run("press UIMapController.ShowShop\npress UIMapController.GoCatch\npress "
                    "UIMapController.Nothing\nwait 1"),
              engine::ScriptEnd::Failed);

    EXPECT_EQ(w.controller.calls, (std::vector<std::string>{"ShowShop", "GoCatch"}));
    EXPECT_TRUE(
        engine::Log::contains("Script line 3: press UIMapController.Nothing: no active button"));
    // Each press is followed by the frame that shows it; none runs after the failed one.
    EXPECT_EQ(w.world.time().frame_count, 2);
    std::vector<std::string> presses;
    // The event log is still open in `w`, so this relies on the events having reached the file by
    // the end of the run.
    std::ifstream events(folder / "events.jsonl");
    // Each event is one line. Cutting it at "operation" drops the fields in front and keeps the
    // rest up to the closing brace, so an extra field after it would show.
    for (std::string line; std::getline(events, line);)
        if (line.find("\"kind\": \"press\"") != std::string::npos)
            presses.push_back(line.substr(line.find("\"operation\"")));
    EXPECT_EQ(presses,
              (std::vector<std::string>{
                  R"("operation": "UIMapController.ShowShop", "found": true, "via": "button"})",
                  R"("operation": "UIMapController.GoCatch", "found": true, "via": "operation"})",
                  R"("operation": "UIMapController.Nothing", "found": false})",
              }));

    // An operation on an inactive object is out of reach.
    ScriptWorld hidden;
    // There is no shop button in this world, so the press could only work through the operation,
    // and the inactive object rules that out as well.
    hidden.controller.object().set_active(false);
    EXPECT_EQ(hidden.run("press UIMapController.ShowShop"), engine::ScriptEnd::Failed);
    EXPECT_TRUE(hidden.controller.calls.empty());
    EXPECT_TRUE(engine::Log::contains("press UIMapController.ShowShop: no active button"));
}

TEST(ScriptRunner, KeyIsHeldForItsSecondsThenReleased) {
    ScriptWorld w;
    // The second hold is written in capitals yet recorded as "space": key names ignore case,
    // unlike command names.
    w.run("key space 0.5\nwait 0.1\nkey SPACE 0");

    const auto& held = w.recorder.space;
    // 30 held frames and a release, 6 frames of waiting, then one held frame and a release. The
    // second hold therefore starts at index 31 + 6 = 37.
    ASSERT_EQ(held.size(), 31u + 6u + 2u);
    EXPECT_EQ(std::count(held.begin(), held.begin() + 30, true), 30);  // 0.5 s is 30 frames
    EXPECT_FALSE(held[30]);                                            // the release frame
    EXPECT_TRUE(held[37]);  // a zero-length hold still lasts the frame that sees it
    EXPECT_FALSE(held[38]);
    EXPECT_EQ(w.recorder.space_downs, 2);
    EXPECT_EQ(w.recorder.space_ups, 2);
}

TEST(ScriptRunner, DragMovesTouchZeroEvenlyFromStartToEnd) {
    ScriptWorld w;
    w.run("drag 100 200 400 800 0.1");  // 6 frames of movement

    const auto& t = w.recorder.touch0;
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t.front()->phase, engine::TouchPhase::Began);
    EXPECT_EQ(t.front()->position, Vec2(100, 200));
    // The path is split evenly over the 6 moving frames: 300 / 6 = 50 across and 600 / 6 = 100
    // down. The begin and end frames come on top, which makes 8.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(t[i]->phase, engine::TouchPhase::Moved);
        EXPECT_NEAR(t[i]->delta_position.x, 50, 1e-3);
        EXPECT_NEAR(t[i]->delta_position.y, 100, 1e-3);
    }
    EXPECT_EQ(t.back()->phase, engine::TouchPhase::Ended);
    EXPECT_EQ(t.back()->position, Vec2(400, 800));
}

TEST(ScriptRunner, QuitAndAClosingHostEndTheRunEarly) {
    ScriptWorld quitting;
    EXPECT_EQ(quitting.run("wait 0.5\nquit\nwait 10"), engine::ScriptEnd::Quit);
    // 0.5 s is 30 frames; quit adds none, and the wait after it isn't played.
    EXPECT_EQ(quitting.world.time().frame_count, 30);

    // The window closes during the third frame of a long wait.
    ScriptWorld closing;
    int frames = 0;
    auto host = [&] {
        closing.world.step(1.0f / 60);
        // Answers after stepping, so the frame in which the window closes still counts: the
        // results are true, true, false, and the tap is never reached.
        return ++frames < 3;
    };
    EXPECT_EQ(closing.run("wait 10\ntap 1 1", host), engine::ScriptEnd::HostClosed);
    EXPECT_EQ(frames, 3);
}

}  // namespace

// `if-there` is a player's finger: a press reaches only a shown button and a tap-object with
// nothing on screen taps nothing; neither ends the run.
TEST(ScriptRunner, IfThereStepsFindNothingAndPlayOn) {
    ScriptWorld w;
    w.add_shop_button();
    // Without `if-there` the first press would fall back to calling the operation, as GoCatch does
    // in the press test above.
    EXPECT_EQ(w.run("press UIMapController.GoCatch if-there\n"
                    "press UIMapController.ShowShop if-there\n"
                    "tap-object Dino if-there\nwait 1"),
              engine::ScriptEnd::Ended);
    EXPECT_EQ(w.controller.calls, std::vector<std::string>{"ShowShop"});  // GoCatch has no button
    EXPECT_TRUE(engine::Log::contains("tap-object Dino: none on screen, nothing tapped"));
    // A step that finds nothing still takes its one frame, so the total is 3 + 60 = 63.
    EXPECT_EQ(w.world.time().frame_count, 1 + 1 + 1 + 60);
}
