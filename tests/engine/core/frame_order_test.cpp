// One frame, every phase seen by a probe, against the order world.h documents. Swapping any two
// phases of World::step makes this fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/routine.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using Log = std::vector<std::string>;

// Callbacks, hooks, a routine, a timer and a tween all write short names into one shared log, and
// the whole log is compared with a fixed list. A first step runs with the probes unarmed, so
// starting the components leaves no entries. Then one cause for each remaining entry is prepared,
// the probes are armed, and a single step is recorded. Two objects carry a probe, but only the one
// on the trigger sphere also serves the hooks, routine, timer and tween.
struct Probe : engine::Component {
    Log* log = nullptr;
    bool armed = false;  // logs only the frame under test
    void note(const std::string& what) {
        if (armed) log->push_back(what);
    }
    void update() override { note("tick"); }
    void late_update() override { note("late tick"); }
    void on_trigger_enter(engine::Collider&) override { note("trigger enter"); }
    void on_destroy() override { note("destroy"); }
    // Both waits end within the one recorded step, so this routine marks two places in the frame:
    // after the ticks and after the physics hook.
    engine::Routine Waits() {
        co_await engine::NextFrame{};
        note("next frame routine");
        co_await engine::EndOfFrame{};
        note("end of frame routine");
    }
};

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    Log log;  // outlives the world
    engine::World world;
    auto& tweens = world.service<engine::Tweens>();  // hooked on the tween phase before ours
    auto& reach = world.create_object("reach").add_component<engine::SphereCollider>();
    reach.set_is_trigger(true);
    reach.set_radius(1);
    auto& probe = reach.object().add_component<Probe>();
    probe.log = &log;
    auto& walker = world.create_object("walker").add_component<engine::SphereCollider>();
    walker.set_radius(0.5f);
    walker.transform().set_position({10, 0, 0});
    auto& doomed = world.create_object("doomed").add_component<Probe>();
    doomed.log = &log;
    for (auto phase :
         {engine::FramePhase::Input, engine::FramePhase::Tweens, engine::FramePhase::Physics,
          engine::FramePhase::EndOfFrame, engine::FramePhase::AfterFrame}) {
        static const char* const kNames[] = {"input hook", "tween hook", "physics hook",
                                             "end of frame hook", "after frame hook"};
        // The phase's number picks its name, so the enum has to count from 0 in the order listed
        // above; Physics is 2 and gives "physics hook".
        world.add_phase_hook(phase, [&probe, name = kNames[int(phase)]] { probe.note(name); });
    }
    float value = 0;
    tweens
        .value(
            probe, [&] { return value; }, [&](float v) { value = v; }, 1, 100)
        .on_update([&probe] { probe.note("tween"); });
    probe.bind("Timer", [&probe] { probe.note("timer"); });
    world.step(1.0f / 60);  // starts everything; the tween is running

    probe.start_routine(probe.Waits());
    probe.invoke("Timer", 0);
    // The centres go from 10 apart to 0, below the radii's sum of 1.5, so the overlap begins in
    // the recorded step.
    walker.transform().set_position({0, 0, 0});
    // Destruction waits for the end of the step: this probe still ticks and late ticks, hence the
    // doubled entries, and notes "destroy" only after the end of frame hook.
    world.destroy(doomed.object());
    probe.armed = doomed.armed = true;
    world.step(1.0f / 60);

    const Log expected = {"input hook",         "tick",         "tick",
                          "next frame routine", "timer",        "tween",
                          "tween hook",         "late tick",    "late tick",
                          "trigger enter",      "physics hook", "end of frame routine",
                          "end of frame hook",  "destroy",      "after frame hook"};
    EXPECT_EQ(log, expected);
}

}  // namespace
