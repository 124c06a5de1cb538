// The hand-driven location sources and how the frame loop hands their news to the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/location/fake/fake_location_service.h"
#include "platform/location/fake/fake_native_location_updates.h"
#include "platform/location/location_pump.h"
#include "support/muted_log_test.h"

namespace {

using platform::FakeLocationService;
using platform::FakeNativeLocationUpdates;
using platform::LocationServiceStatus;
using platform::NativeFix;
using Status = LocationServiceStatus;

class FakeLocationTest : public test_support::MutedLogTest {
  protected:
    // The service's clock reads this on each call, so a test moves time by changing it.
    double utc_ = 1714557600.0;
    FakeLocationService service_{[this] { return utc_; }};
};

TEST_F(FakeLocationTest, StatusFollowsStartFixesAndScriptedStates) {
    struct Step {
        const char* what;
        std::function<void(FakeLocationService&)> act;
        Status expected;
    };
    // All steps act on the same service, so their order matters. The fix given before the start is
    // remembered and makes start() go straight to Running. A scripted status survives stop() and
    // start() and ends with the next fix.
    const Step steps[] = {
        {"new", [](auto&) {}, Status::Stopped},
        {"fix before start", [](auto& s) { s.set_fix(37.78, -122.41, 8.0); }, Status::Stopped},
        {"start", [](auto& s) { s.start(70.0f, 0.1f); }, Status::Running},
        {"gps initializing", [](auto& s) { s.set_status(Status::Initializing); },
         Status::Initializing},
        {"gps failed", [](auto& s) { s.set_status(Status::Failed); }, Status::Failed},
        {"a fix ends the scripted state", [](auto& s) { s.set_fix(37.79, -122.40); },
         Status::Running},
        {"gps off", [](auto& s) { s.set_status(Status::Stopped); }, Status::Stopped},
        {"restarting keeps gps off",
         [](auto& s) {
             s.stop();
             s.start(70.0f, 0.1f);
         },
         Status::Stopped},
        {"fix", [](auto& s) { s.set_fix(37.79, -122.40); }, Status::Running},
        {"stop", [](auto& s) { s.stop(); }, Status::Stopped},
    };
    for (const Step& step : steps) {
        step.act(service_);
        EXPECT_EQ(service_.status(), step.expected) << step.what;
    }

    // A second service is needed because service_ has already been given fixes and would not show
    // the wait for a first one.
    FakeLocationService fresh([this] { return utc_; });
    fresh.start(70.0f, 0.1f);
    EXPECT_EQ(fresh.status(), Status::Initializing) << "started without a fix";
    EXPECT_FLOAT_EQ(fresh.desired_accuracy_m(), 70.0f);
    EXPECT_FLOAT_EQ(fresh.update_distance_m(), 0.1f);
}

TEST_F(FakeLocationTest, AFixIsStampedByTheClockAndBadOnesAreIgnored) {
    service_.start(70.0f, 0.1f);
    service_.set_fix(37.78, -122.41, 71.0);
    // Had a later fix been accepted, the timestamp would be 30 s higher, so the old value below
    // shows that all four were dropped.
    utc_ += 30;
    const double nan = std::nan("");
    // Two bad coordinates, a NaN latitude and a longitude beyond 180, then two bad accuracies,
    // negative and NaN. NaN compares false with everything, so a plain range check can let it slip
    // through. Each pair must be logged under its own message.
    service_.set_fix(nan, -122.40);
    service_.set_fix(37.79, 181.0);
    service_.set_fix(37.79, -122.40, -1.0);
    service_.set_fix(37.79, -122.40, nan);

    const auto fix = service_.last_fix();
    EXPECT_EQ(fix.latitude, 37.78);
    EXPECT_EQ(fix.longitude, -122.41);
    EXPECT_EQ(fix.horizontal_accuracy, 71.0);
    EXPECT_EQ(fix.timestamp, 1714557600.0);
    EXPECT_EQ(engine::Log::count("Fake location: ignored a fix with an invalid coordinate"), 2u);
    EXPECT_EQ(engine::Log::count("Fake location: ignored a fix with an invalid accuracy"), 2u);
}

TEST_F(FakeLocationTest, NativeFixesQueueWhileRequestedAndArriveInOrderOnDispatch) {
    FakeNativeLocationUpdates native;
    std::vector<std::optional<NativeFix>> got;
    native.set_fix(1.0, 1.0);  // nobody asked yet: dropped
    native.request(100, 0.1f, [&](std::optional<NativeFix> fix) { got.push_back(fix); });
    EXPECT_EQ(native.min_interval_ms(), 100);
    EXPECT_FLOAT_EQ(native.min_distance_m(), 0.1f);
    native.set_fix(37.78, -122.41);
    native.set_fix(std::nan(""), -122.41);
    // Having no fix is news too: it is queued as an empty optional, whereas the NaN fix before it
    // is dropped. That leaves two deliveries from three calls.
    native.set_no_fix();
    EXPECT_TRUE(got.empty()) << "nothing arrives outside dispatch";
    native.dispatch();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->latitude, 37.78);
    EXPECT_FALSE(got[1].has_value());
    EXPECT_TRUE(
        engine::Log::contains("Fake native location: ignored a fix with an invalid coordinate"));

    // A callback that stops the updates receives nothing more, not even what was queued.
    native.request(100, 0.1f, [&](std::optional<NativeFix> fix) {
        got.push_back(fix);
        // Stops the updates from inside dispatch(), so the queue must cope with being emptied
        // while it is being delivered.
        native.stop();
    });
    native.set_fix(37.79, -122.41);
    native.set_fix(37.80, -122.41);
    native.dispatch();
    native.dispatch();
    // Two earlier deliveries plus one: the first of the two new fixes arrives, its callback stops
    // the updates, and neither the second fix nor the second dispatch adds anything.
    EXPECT_EQ(got.size(), 3u);
    EXPECT_FALSE(native.requested());
}

// Writes down where in the frame the component's handlers run.
class FrameRecorder : public engine::Component {
  public:
    // Must be set before the world's first step, since the handlers use it unchecked.
    std::vector<std::string>* trace = nullptr;
    void update() override { trace->push_back("tick"); }
    void late_update() override { trace->push_back("late"); }
};

TEST_F(FakeLocationTest, ThePumpPollsBeforeTheTicksAndDispatchesAfterTheFrame) {
    // Only poll() leaves a mark in the trace; the other overrides are there because the interface
    // asks for them.
    class CountingService final : public platform::LocationService {
      public:
        std::vector<std::string>* trace = nullptr;
        void start(float, float) override {}
        void stop() override {}
        Status status() const override { return Status::Running; }
        bool is_enabled_by_user() const override { return true; }
        platform::LocationFix last_fix() const override { return {}; }
        void poll() override { trace->push_back("poll"); }
    };
    std::vector<std::string> trace;
    engine::World world;
    world.create_object("recorder").add_component<FrameRecorder>().trace = &trace;
    CountingService polled;
    polled.trace = &trace;
    FakeNativeLocationUpdates native;
    // Requested before the pump exists, because a fix set while nobody has asked is dropped.
    native.request(0, 0.0f, [&](std::optional<NativeFix>) { trace.push_back("fix"); });
    {
        // The inner block ends the pump's life before the third step, while the world, the service
        // and the native source it was given live on.
        platform::LocationPump pump(world, &polled, &native);
        native.set_fix(37.78, -122.41);
        world.step(1.0f / 60);
        // Each fix is delivered once, so every step that should show "fix" needs a new one.
        native.set_fix(37.78, -122.41);
        world.step(1.0f / 60);
    }
    world.step(1.0f / 60);  // the pump is gone: its hooks with it
    // Two pumped frames of four entries, poll, tick, late, fix, then a bare tick and late from the
    // step without a pump. The fix is set before step() yet comes last, which shows that dispatch
    // waits for the end of the frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"poll", "tick", "late", "fix", "poll", "tick",
                                               "late", "fix", "tick", "late"}));
}

}  // namespace
