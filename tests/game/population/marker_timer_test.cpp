// Supply-point cooldowns: the state a point is created in from its stored use, the countdown
// that runs only while a camera sees the point and catches up when it comes back into view,
// the look of each state, and the stored timer written on use and removed once ready.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/clock.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "game/population/marker_timer.h"
#include "game/state/state_world.h"

namespace population_test {
namespace {

constexpr const char* kPlace = "-122.4194_37.7749";
const engine::Vec3 kInView{0, 0, 20};      // in front of the camera at the origin
const engine::Vec3 kOutOfView{0, 0, -20};  // behind it

class MarkerTimerTest : public state_test::StateWorld {
  protected:
    MarkerTimerTest() {
        world().create_object("Camera").add_component<engine::Camera>();
        store();  // the store exists before the marker asks it
        ready_look->name = "ready";
        cooling_look->name = "cooling";
    }

    int now() const {
        return game::whole_seconds_between(game::supply_timer_epoch(), world_->clock().now_utc());
    }

    // A supply point with one drawn part, created at `at` as the point-of-interest hook does.
    game::MarkerTimer& create(engine::Vec3 at = kInView) {
        auto& point = world().create_object("Supply");
        point.transform().set_position(at);
        auto& drawn = point.add_component<engine::MeshRenderer>();
        drawn.mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
        drawn.set_shared_material(ready_look);
        renderer = &drawn;
        auto& timer = point.add_component<game::MarkerTimer>();
        timer.markerRenderer.push_back(&drawn);
        timer.activeTexture = ready_look;
        timer.inactiveTexture = cooling_look;
        timer.initMarker(kPlace);
        return timer;
    }

    void run(double seconds) { world().run_for(seconds); }
    std::string look() const { return renderer->shared_material()->name; }

    std::shared_ptr<engine::Material> ready_look = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> cooling_look = std::make_shared<engine::Material>();
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(MarkerTimerTest, APointIsCreatedReadyOrCoolingByItsStoredUse) {
    struct Case {
        const char* what;
        int used_seconds_ago;  // 0: never used
        bool ready;
        bool timer_kept;
    };
    const Case cases[] = {
        {"never used", 0, true, false},
        {"used 10 s ago", 10, false, true},
        {"used 29 s ago", 29, false, true},
        {"used 30 s ago", 30, true, false},
        {"used 40 s ago", 40, true, false},
        {"clock set back: used 50 s in the future", -50, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().RemoveTimer(kPlace);
        if (c.used_seconds_ago != 0) store().insertTimer(kPlace, now() - c.used_seconds_ago);
        game::MarkerTimer& timer = create();
        EXPECT_EQ(timer.isAcive, c.ready);
        EXPECT_EQ(look(), c.ready ? "ready" : "cooling");
        EXPECT_EQ(store().getInactiveTime(kPlace) != 0, c.timer_kept);
        world().destroy(timer.object());
        run(0.1);
    }
}

TEST_F(MarkerTimerTest, UseOnScreenStoresTheTimerAndIsReadyAgainOnTheThirtyFirstTick) {
    game::MarkerTimer& timer = create();
    run(0.5);
    ASSERT_TRUE(timer.isAcive);
    const int used_at = now();
    timer.clickMarkMakeInactive("ignored");
    EXPECT_FALSE(timer.isAcive);
    EXPECT_EQ(look(), "cooling");
    EXPECT_EQ(store().getInactiveTime(kPlace), used_at);
    EXPECT_TRUE(engine::Log::contains(std::string("placeid == ") + kPlace));

    run(30.9);  // 30 ticks: 30 decrements
    EXPECT_FALSE(timer.isAcive);
    EXPECT_EQ(timer.currentTime, 0);
    run(0.2);  // the 31st finds 0
    EXPECT_TRUE(timer.isAcive);
    EXPECT_EQ(look(), "ready");
    EXPECT_EQ(store().getInactiveTime(kPlace), 0);
}

TEST_F(MarkerTimerTest, ACoolingPointCountsOnlyInViewAndCatchesUpWhenItComesBack) {
    // Rebuilt 10 s after use and seen at once: 20 decrements, then the tick that finds 0.
    store().insertTimer(kPlace, now() - 10);
    game::MarkerTimer& rebuilt = create();
    run(20.9);
    EXPECT_FALSE(rebuilt.isAcive);
    run(0.2);
    EXPECT_TRUE(rebuilt.isAcive);
    world().destroy(rebuilt.object());
    run(0.1);

    // Used on screen, out of view from 10 s to 15 s after use: ready 31 s after use, not before.
    game::MarkerTimer& timer = create();
    run(0.1);
    timer.clickMarkMakeInactive(kPlace);
    run(9.5);  // 9 ticks on screen
    timer.transform().set_position(kOutOfView);
    run(5.5);
    const int left_when_away = timer.currentTime;
    timer.transform().set_position(kInView);
    run(0.05);
    EXPECT_EQ(left_when_away, 21);     // kept while away
    EXPECT_EQ(timer.currentTime, 15);  // caught up from the stored use
    run(15.8);
    EXPECT_FALSE(timer.isAcive);
    run(0.3);
    EXPECT_TRUE(timer.isAcive);
}

TEST_F(MarkerTimerTest, APointOutOfViewTurnsReadyWhenSeenAfterItsCooldownAndKeepsTheTimer) {
    store().insertTimer(kPlace, now() - 5);
    game::MarkerTimer& timer = create(kOutOfView);
    run(40);
    EXPECT_FALSE(timer.isAcive);  // nobody saw it: no countdown
    timer.transform().set_position(kInView);
    run(0.05);
    EXPECT_TRUE(timer.isAcive);
    EXPECT_EQ(look(), "ready");
    EXPECT_NE(store().getInactiveTime(kPlace), 0);  // left for the next creation to remove
}

// The wall clock moved by days during a cooldown: forward ends it at the next look, back
// restarts it from then at most, and the countdown on screen keeps to game time either way.
TEST_F(MarkerTimerTest, AWallClockMovedByDaysNeverHoldsAPointLongerThanItsCooldown) {
    using std::chrono::hours;
    enum class Then { StayInView, LookAwayAndBack, Rebuild };
    struct Case {
        const char* what;
        hours jump;
        Then then;
        double ready_after;  // game seconds from the jump, about
    };
    const Case cases[] = {
        {"back, in view", hours(-72), Then::StayInView, 26},
        {"forward, in view", hours(72), Then::StayInView, 26},
        {"back, out of view and back", hours(-72), Then::LookAwayAndBack, 32},
        {"forward, out of view and back", hours(72), Then::LookAwayAndBack, 1},
        {"back, tile rebuilt", hours(-72), Then::Rebuild, 31},
        {"forward, tile rebuilt", hours(72), Then::Rebuild, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_local_time(state_test::local_date(2024, 3, 7));
        store().RemoveTimer(kPlace);
        game::MarkerTimer* timer = &create();
        run(0.1);
        timer->clickMarkMakeInactive(kPlace);
        run(5);  // five ticks of the countdown
        auto& clock = dynamic_cast<engine::ManualClock&>(world().clock());
        clock.set_utc(clock.now_utc() + c.jump);
        if (c.then == Then::LookAwayAndBack) {
            timer->transform().set_position(kOutOfView);
            run(0.5);
            timer->transform().set_position(kInView);
        } else if (c.then == Then::Rebuild) {
            world().destroy(timer->object());
            run(0.1);
            timer = &create();
        }
        double waited = 0;
        while (!timer->isAcive && waited < 100) {
            run(0.1);
            waited += 0.1;
        }
        EXPECT_TRUE(timer->isAcive);
        EXPECT_NEAR(waited, c.ready_after, 1.5);
        EXPECT_LE(store().getInactiveTime(kPlace), now()) << "no use is left ahead of the clock";
        world().destroy(timer->object());
        run(0.1);
    }
}

TEST_F(MarkerTimerTest, WithoutRenderersTheReadyOnlyObjectShowsTheState) {
    auto& point = world().create_object("Supply");
    point.transform().set_position(kInView);
    point.add_component<engine::MeshRenderer>().mesh =
        std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
    auto& gift = world().create_object("Gift", &point);
    auto& timer = point.add_component<game::MarkerTimer>();
    timer.activeObj = &gift;
    timer.initMarker(kPlace);
    run(0.1);
    timer.clickMarkMakeInactive(kPlace);
    EXPECT_FALSE(gift.active_self());
    run(31.5);
    EXPECT_TRUE(gift.active_self());
}

}  // namespace
}  // namespace population_test
