// The map screen's items: lure offsets in every quadrant and never nearer than 5 units on an
// axis, the boots label's "mm:ss", a running lure or boots refusing a second use, and the shop
// instead when none is left.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>

#include "engine/clock.h"
#include "engine/random.h"
#include "game/content/item_templates.h"
#include "game/state/game_data_manager.h"
#include "map_screen_world.h"

namespace mapscreen_test {
namespace {

using Items = MapScreenWorld;

TEST_F(Items, LureOffsetsFillAllFourQuadrantsFiveToTenUnitsOutOnEachAxis) {
    world().set_random(std::make_unique<engine::Random>(7));
    std::set<std::pair<bool, bool>> quadrants;
    for (int i = 0; i < 200; ++i) {
        const engine::Vec2 d = map().SetRange(5, 10);
        ASSERT_GE(std::abs(d.x), 5);
        ASSERT_LE(std::abs(d.x), 10);
        ASSERT_GE(std::abs(d.y), 5);
        ASSERT_LE(std::abs(d.y), 10);
        quadrants.insert({d.x > 0, d.y > 0});
    }
    EXPECT_EQ(quadrants.size(), 4u);
}

TEST_F(Items, TheBootsLabelCountsDownInMinutesAndSeconds) {
    struct Case {
        int before;
        const char* shown;
    };
    for (const Case c : {Case{180, "02:59"}, Case{66, "01:05"}, Case{11, "00:10"},
                         Case{10, "00:09"}, Case{2, "00:01"}}) {
        map().MagicBootsTime = c.before;
        map().SetMagicTime();
        EXPECT_EQ(text(map().MagicBootsTimeLabel), c.shown) << c.before;
    }
}

TEST_F(Items, ARunningLureOrPairOfBootsRefusesASecondUseAndNoneLeftOpensTheShop) {
    auto& store = *game::GameDataManager::Instance(world());
    world().run_for(1);  // past the first half second, when every touch goes to the interface
    map().UseLure();
    map().UseLure();
    EXPECT_EQ(store.User_LureCount(), 1);
    EXPECT_TRUE(store.IsUseLure);
    map().UseMagicBoots();
    map().UseMagicBoots();
    EXPECT_EQ(store.User_BootsCount(), 1);
    EXPECT_EQ(text(map().MagicBootsTimeLabel), "02:59");
    EXPECT_FALSE(shown(map().ShopPanel));

    world().run_for(180);
    EXPECT_FALSE(store.IsUseMagicBoots);
    EXPECT_FALSE(store.IsUseLure);
    EXPECT_EQ(text(map().MagicBootsTimeLabel), "00:00");
    store.set_User_BootsCount(0);
    map().UseMagicBoots();
    EXPECT_TRUE(shown(map().ShopPanel));
    EXPECT_FALSE(store.IsUseMagicBoots);
}

// The lure and the boots run on game time: the wall clock moved by days while they run (a
// phone's date changed by hand) neither ends them early nor holds them longer.
TEST_F(Items, TheLureAndTheBootsKeepTheirTimesWhenTheWallClockJumpsByDays) {
    auto& store = *game::GameDataManager::Instance(world());
    game::register_item_templates(world());  // the lure's object stays until its dinosaur comes
    for (const auto jump : {std::chrono::hours(-72), std::chrono::hours(72)}) {
        SCOPED_TRACE(jump.count());
        world().run_for(1);
        map().UseLure();
        map().UseMagicBoots();
        ASSERT_TRUE(store.IsUseLure);
        ASSERT_TRUE(store.IsUseMagicBoots);
        world().run_for(3);
        auto& clock = dynamic_cast<engine::ManualClock&>(world().clock());
        clock.set_utc(clock.now_utc() + jump);
        world().run_for(6.8);  // 9.8 s after the use
        EXPECT_TRUE(store.IsUseLure);
        world().run_for(0.4);
        EXPECT_FALSE(store.IsUseLure) << "the lure's dinosaur came at 10 s";
        world().run_for(168.6);  // 178.8 s after the use
        EXPECT_TRUE(store.IsUseMagicBoots);
        EXPECT_EQ(text(map().MagicBootsTimeLabel), "00:01");
        world().run_for(0.4);
        EXPECT_FALSE(store.IsUseMagicBoots) << "the boots ended at 179 s";
        EXPECT_EQ(text(map().MagicBootsTimeLabel), "00:00");
    }
}

}  // namespace
}  // namespace mapscreen_test
