// Waiting routines, delayed calls and repeating timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace {

using engine::World;

// The entries of the direct waits carry the frame count, so the test can tell on which frame a
// wait ended and not merely that it did.
struct Owner : engine::Component {
    std::vector<std::string> steps;
    bool ready = false;
    engine::Routine Waits() {
        steps.push_back("begin@" + std::to_string(world().time().frame_count));
        co_await engine::NextFrame{};
        steps.push_back("next@" + std::to_string(world().time().frame_count));
        co_await engine::WaitSeconds{0.5};
        steps.push_back("half@" + std::to_string(world().time().frame_count));
        co_await engine::WaitUntil{[this] { return ready; }};
        steps.push_back("ready@" + std::to_string(world().time().frame_count));
        co_await Child();
        steps.push_back("after-child");
    }
    engine::Routine Child() {
        // Started by the other routine in the middle of a frame, this wait still ends in that same
        // frame.
        co_await engine::EndOfFrame{};
        steps.push_back("child");
    }
};

TEST(Routines, WaitKindsResumeOnTheRightFrames) {
    World world;
    auto& o = world.create_object("o").add_component<Owner>();
    o.start_routine(o.Waits());
    EXPECT_EQ(o.steps, (std::vector<std::string>{"begin@0"})) << "runs at once to its first wait";
    world.step(1.0f / 60);
    EXPECT_EQ(o.steps.back(), "next@1");
    world.run_for(0.5 - 1.0 / 60);  // 29 more frames: 0.5 s after the wait began at frame 1
    EXPECT_EQ(o.steps.back(), "next@1");
    // The wait began on frame 1 and 0.5 s is 30 frames of 1/60 s, so it ends on frame 31 and not
    // on frame 30.
    world.step(1.0f / 60);
    EXPECT_EQ(o.steps.back(), "half@31");
    // Time alone must not end this wait: 15 frames pass while ready is still false.
    world.run_for(0.25);
    EXPECT_EQ(o.steps.back(), "half@31");
    o.ready = true;
    world.step(1.0f / 60);
    // One step carries the routine past the condition, into Child and through Child's wait. The
    // outer routine goes on only in the step after.
    EXPECT_EQ(o.steps.back(), "child") << "child waits for the end of the same frame";
    world.step(1.0f / 60);
    EXPECT_EQ(o.steps.back(), "after-child");
    // A routine that has run to its end leaves the list by itself, with no stop call.
    EXPECT_EQ(world.routines().size(), 0u);
}

struct Counter : engine::Component {
    int ticks = 0;
    int destroyed_locals = 0;
    // Its destructor counts how often the routine's frame is destroyed. The pointer leads into the
    // component, so the component has to outlive the routine.
    struct Guard {
        int* n;
        ~Guard() { ++*n; }
    };
    // Has no exit of its own, so the guard's destructor runs only when the suspended routine is
    // destroyed from outside.
    engine::Routine Loop() {
        Guard g{&destroyed_locals};
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
};

TEST(Routines, StopWhenOwnerDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*act)(World&, Counter&);
        int final_ticks;  // a destroy waits for the end of the frame: one more step runs
    };
    const Case cases[] = {
        {"disabled", [](World&, Counter& c) { c.set_enabled(false); }, 4},
        {"deactivated", [](World&, Counter& c) { c.object().set_active(false); }, 4},
        {"destroyed", [](World& w, Counter& c) { w.destroy(c.object()); }, 5},
    };
    for (const auto& tc : cases) {
        World world;
        auto& c = world.create_object("c").add_component<Counter>();
        c.start_routine(c.Loop());
        world.run_for(3.0 / 60);
        // One tick comes from starting the routine, which runs at once to its first wait, and
        // three from the frames that follow.
        EXPECT_EQ(c.ticks, 4) << tc.name;
        int destroyed_before = c.destroyed_locals;
        auto shared = c.shared_from_this();  // keep the component readable after a destroy
        tc.act(world, c);
        world.run_for(3.0 / 60);
        EXPECT_EQ(c.ticks, tc.final_ticks) << tc.name << ": no more steps";
        // Exactly one more guard destruction: zero would mean a leaked routine, and two a routine
        // destroyed twice.
        EXPECT_EQ(c.destroyed_locals, destroyed_before + 1) << tc.name << ": frame destroyed";
        EXPECT_EQ(world.routines().size(), 0u) << tc.name;
    }
}

TEST(Routines, StartingOnInactiveOwnerWarnsAndDoesNothing) {
    // The warning is expected here, so it is kept off the console. The log still records it for
    // the check below.
    engine::Log::set_stderr_enabled(false);
    World world;
    auto& c = world.create_object("sleepy").add_component<Counter>();
    c.object().set_active(false);
    // A result of 0 means no routine was started. The tick count stays 0 too, so calling Loop
    // alone runs none of its body.
    EXPECT_EQ(c.start_routine(c.Loop()), 0);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_TRUE(engine::Log::contains("sleepy"));
    engine::Log::set_stderr_enabled(true);
}

struct Timed : engine::Component {
    std::vector<double> fired;
    int repeats = 0;
    void awake() override {
        // Records game time at the moment of the call, which lets the test check when a timer
        // fired. The names bound here are the ones invoke takes.
        bind("Fire", [this] { fired.push_back(world().time().time); });
        bind("Tick", [this] { ++repeats; });
    }
};

TEST(Scheduler, InvokeRepeatingAndCancel) {
    World world;
    auto& t = world.create_object("t").add_component<Timed>();
    t.invoke("Fire", 0.5);
    // The first number is the delay to the first call and the second the gap between calls, so a
    // tick is due at 1.0 and then each 0.25 s.
    t.invoke_repeating("Tick", 1.0, 0.25);
    EXPECT_TRUE(t.is_invoking("Fire"));
    world.run_for(0.5);
    ASSERT_EQ(t.fired.size(), 1u);
    EXPECT_NEAR(t.fired[0], 0.5, 1e-6);
    // A single call is forgotten once it has fired.
    EXPECT_FALSE(t.is_invoking("Fire"));
    world.run_for(1.0);  // t = 1.5: ticks at 1.0, 1.25, 1.5
    EXPECT_EQ(t.repeats, 3);
    t.cancel_invoke("Tick");
    world.run_for(1.0);
    EXPECT_EQ(t.repeats, 3);
}

TEST(Scheduler, DestroyedOwnerDropsItsCalls) {
    World world;
    auto& t = world.create_object("t").add_component<Timed>();
    // The delay of 0.1 s is longer than the one frame that follows, so the call is still pending
    // when its owner goes and can't have left the list by firing.
    t.invoke("Fire", 0.1);
    world.destroy(t.object());
    world.step(1.0f / 60);
    EXPECT_EQ(world.scheduler().size(), 0u);
}

TEST(Scheduler, TimeScaleSlowsGameTimers) {
    World world;
    auto& t = world.create_object("t").add_component<Timed>();
    world.time().time_scale = 0.5f;
    t.invoke("Fire", 0.5);
    // Half speed turns 0.9 s of running into 0.45 s of game time, short of the 0.5 s delay. The
    // next 0.2 s brings it to 0.55 s.
    world.run_for(0.9);
    EXPECT_TRUE(t.fired.empty());
    world.run_for(0.2);
    EXPECT_EQ(t.fired.size(), 1u);
}

}  // namespace
