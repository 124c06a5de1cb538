// Multicast events, per-frame input state and the injectable wall clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/world.h"

namespace {

TEST(Event, RaisesInOrderAndToleratesUnsubscribeDuringRaise) {
    engine::Event<int> ev;
    std::vector<int> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // the event is raised, after the real token has been stored.
    engine::Event<int>::Token second = 0;
    auto first = ev.subscribe([&](int v) {
        calls.push_back(1);
        ev.unsubscribe(second);  // removes a later handler mid-raise
    });
    second = ev.subscribe([&](int) { calls.push_back(2); });
    engine::Event<int>::Token self = 0;
    self = ev.subscribe([&](int) {
        calls.push_back(3);
        ev.unsubscribe(self);
        ev.subscribe([&](int) { calls.push_back(4); });  // first runs on the next raise
    });
    ev.raise(7);
    // Handler 2 was removed before its turn, and handler 4 was added too late for this raise.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    ev.raise(7);
    // Handler 1 unsubscribes the same token again, which changes nothing. Handler 3 is gone, so
    // there is only one handler 4.
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
    ev.unsubscribe(first);
    EXPECT_EQ(ev.size(), 1u);
}

TEST(Input, DownAndUpLastOneFrameAndTouchPhasesAdvance) {
    engine::World world;
    auto& in = world.input();
    // The first touch also acts as mouse button 0, which is why the button checks below follow it.
    in.touch_down(0, {100, 200});
    world.step(0.016f);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(in.mouse_button_down(0));
    world.step(0.016f);
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Stationary);
    EXPECT_FALSE(in.mouse_button_down(0));
    EXPECT_TRUE(in.mouse_button(0));
    in.touch_move(0, {110, 180});
    world.step(0.016f);
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).delta_position, engine::Vec2(10, -20));
    in.touch_up(0, {110, 180});
    world.step(0.016f);
    // A lifted touch is still reported for one frame, as Ended, and disappears on the next step.
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(in.mouse_button_up(0));
    world.step(0.016f);
    EXPECT_EQ(in.touch_count(), 0);

    in.key_press("w");
    world.step(0.016f);
    EXPECT_TRUE(in.key_down("w"));
    world.step(0.016f);
    EXPECT_FALSE(in.key_down("w"));
    EXPECT_TRUE(in.key("w"));
}

TEST(Clock, ManualClockAdvancesWithGameTimeAndKeepsTheZone) {
    engine::World world;
    engine::DateTime start;
    start.year = 2026;
    start.month = 12;
    start.day = 24;
    start.hour = 23;
    start.minute = 59;
    start.second = 30;
    world.set_clock(engine::ManualClock::at_local(start, std::chrono::hours(1)));
    // 23:59:30 plus 45 s is 00:00:15 on the 25th. The zone is one hour ahead, so UTC is still at
    // 23:00:15 on the 24th. The 25th of December is day 334 + 25 = 359 of a year that is not a
    // leap year, counting from 1.
    world.run_for(45);
    auto local = world.clock().local_now();
    EXPECT_EQ(local.day, 25);
    EXPECT_EQ(local.hour, 0);
    EXPECT_EQ(local.minute, 0);
    EXPECT_EQ(local.second, 15);
    auto utc = world.clock().utc_now();
    EXPECT_EQ(utc.hour, 23);
    EXPECT_EQ(local.day_of_year, 359);
}

TEST(Clock, ParsesIsoTimesWithZones) {
    struct Case {
        const char* text;
        bool ok;
        int utc_hour;
    };
    // Times written without a zone are read in the local one, so the test fixes it. The C library
    // takes up the change with tzset.
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    // A written offset is subtracted to get UTC, so 12:00+02:00 is 10. Without one, 12:00 in Los
    // Angeles becomes 19 or 20 depending on summer time. Impossible dates and hours are refused,
    // not rolled over.
    const Case cases[] = {
        {"2019-07-24T12:00:00Z", true, 12}, {"2019-07-24T12:00+02:00", true, 10},
        {"2019-07-24T12:00:00", true, 19},  // PDT is UTC-7 in July
        {"2019-01-24T12:00:00", true, 20},  // PST is UTC-8 in January
        {"2019-02-30T12:00", false, 0},     {"yesterday", false, 0},
        {"2019-07-24T25:00", false, 0},
    };
    for (const auto& c : cases) {
        auto clock = engine::ManualClock::parse_iso(c.text);
        ASSERT_EQ(clock.has_value(), c.ok) << c.text;
        if (clock) {
            EXPECT_EQ((*clock)->utc_now().hour, c.utc_hour) << c.text;
        }
    }
    // Later tests in this process would otherwise read their local times in this zone.
    unsetenv("TZ");
    tzset();
}

}  // namespace
