// The game-data store: holdings and switches in the preferences store, supply-point timers and
// their start-up clean-up, the clocks, full-screen ad pacing and the distance functions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/content/dino_kinds.h"
#include "game/state/dino_data.h"
#include "state_world.h"

namespace {

using game::GameDataManager;
using state_test::local_date;
using state_test::StateWorld;

using StoreTest = StateWorld;

// Exercises the game-data store against an in-memory preferences store and a clock that moves only
// when told to. Holdings, switches and timers are read back both through the store's methods and
// by their raw keys, so the key names and stored forms are part of what is checked. Supply-point
// timers count UTC seconds from a fixed epoch, while lure and boots times use a local
// time-of-month value. The store is created on the first request, and its timer clean-up runs on
// the next world step, so a test that prepares old timers must write them first.
TEST_F(StoreTest, FreshInstallAndClearedStoreReadTheDefaults) {
    // The second round runs after the first has written 7 coins and deleted everything. A value
    // cached in the store object would then show up as 7 instead of the default 100.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "fresh install" : "after delete-all");
        EXPECT_EQ(store().User_dinoball(), 30);
        EXPECT_EQ(store().User_coin(), 100);
        EXPECT_EQ(store().User_LureCount(), 2);
        EXPECT_EQ(store().User_BootsCount(), 2);
        EXPECT_TRUE(store().MusicState());
        EXPECT_TRUE(store().SoundState());
        EXPECT_EQ(store().GetLureTime(), 0);
        EXPECT_EQ(store().GetMagicBootsTime(), 0);
        EXPECT_EQ(store().getInactiveTime("x"), 0);
        store().set_User_coin(7);
        store().set_User_dinoball(1);
        store().set_MusicState(false);
        EXPECT_EQ(prefs().GetInt("User_coin"), 7);
        prefs().DeleteAll();
    }
}

// Lures and boots stop at zero, as in 1 − 4 giving 0, while balls and coins may go negative, as in
// 3 − 5 giving −2. Adding INT_MAX to 100 coins has to stay at INT_MAX, since plain signed addition
// would overflow.
TEST_F(StoreTest, AddingCountsWritesTheStoreWithTheirBounds) {
    struct Case {
        const char* name;
        const char* key;
        std::function<void(GameDataManager&, int)> add;
        int start, delta, expected;
    };
    const std::vector<Case> cases = {
        {"lure never negative", "User_LureCount", &GameDataManager::addLure, 0, -1, 0},
        {"lure adds", "User_LureCount", &GameDataManager::addLure, 2, 3, 5},
        {"boots never negative", "User_BootsCount", &GameDataManager::addBoots, 1, -4, 0},
        {"balls unbounded below", "User_dinoball", &GameDataManager::addDinoBall, 3, -5, -2},
        {"coins unbounded below", "User_coin", &GameDataManager::addCoin, 10, -15, -5},
        {"coins saturate instead of wrapping", "User_coin", &GameDataManager::addCoin, 100, INT_MAX,
         INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInt(c.key, c.start);
        c.add(store(), c.delta);
        // The fallback −999 is no expected result, so a missing key cannot pass for a stored
        // value.
        EXPECT_EQ(prefs().GetInt(c.key, -999), c.expected);
    }
}

TEST_F(StoreTest, AddCoinRaisesTheNotificationAfterTheWrite) {
    std::vector<int> seen;
    // The subscriber reads the balance inside the callback. From the default 100 it must see 125
    // and then 130; raising the event before the write would give 100 and 125.
    store().CoinNumberChaneged.subscribe([&] { seen.push_back(store().User_coin()); });
    store().addCoin(25);
    store().addCoin(5);
    EXPECT_EQ(seen, (std::vector<int>{125, 130}));
}

// On is stored as 0 and off as 1, and a missing key reads as on. Changing the stored form would
// flip the switches of existing installs.
TEST_F(StoreTest, SwitchesAreStoredInverted) {
    struct Switch {
        const char* key;
        bool (GameDataManager::*get)() const;
        void (GameDataManager::*set)(bool);
    };
    for (const Switch& s :
         {Switch{"GameMusic", &GameDataManager::MusicState, &GameDataManager::set_MusicState},
          Switch{"GameSound", &GameDataManager::SoundState, &GameDataManager::set_SoundState}}) {
        SCOPED_TRACE(s.key);
        (store().*s.set)(false);
        EXPECT_EQ(prefs().GetInt(s.key, -1), 1);
        EXPECT_FALSE((store().*s.get)());
        (store().*s.set)(true);
        EXPECT_EQ(prefs().GetInt(s.key, -1), 0);
        (store().*s.set)(false);
        // The switch is turned off just before its key is deleted, so reading on afterwards can
        // only come from the missing key.
        prefs().DeleteKey(s.key);
        EXPECT_TRUE((store().*s.get)());
    }
}

// An id is appended to the slash-separated list even when it is already there, while its time
// lives under Pois_ plus the id and is overwritten. Removing a timer deletes only that key, so the
// list may name ids without a time; those read as 0.
TEST_F(StoreTest, TimersAppendEveryIdAndRemoveLeavesTheList) {
    store().insertTimer("A", 10);
    EXPECT_EQ(prefs().GetString("PoisList"), "A");
    store().insertTimer("B", 20);
    EXPECT_EQ(prefs().GetString("PoisList"), "A/B");
    store().insertTimer("A", 30);
    EXPECT_EQ(prefs().GetString("PoisList"), "A/B/A");
    EXPECT_EQ(store().getInactiveTime("A"), 30);
    EXPECT_EQ(prefs().GetInt("Pois_B"), 20);

    store().RemoveTimer("A");
    store().RemoveTimer("never-used");
    EXPECT_FALSE(prefs().HasKey("Pois_A"));
    EXPECT_EQ(store().getInactiveTime("A"), 0);
    EXPECT_EQ(prefs().GetString("PoisList"), "A/B/A");
}

TEST_F(StoreTest, FirstFrameDropsMissingTimersAndThoseFarInTheFuture) {
    set_local_time(local_date(2024, 3, 7, 12));
    // The clock stands exactly on a second and the step below adds only a sixtieth, so the
    // clean-up sees the same whole second and the limit between 99 and 100 is hit exactly.
    const int now =
        game::whole_seconds_between(game::supply_timer_epoch(), world().clock().now_utc());
    prefs().SetString("PoisList", "A/B/C/D/E");
    prefs().SetInt("Pois_A", now - 30);   // cooling or done: kept
    prefs().SetInt("Pois_C", now + 500);  // clock was set back: deleted
    prefs().SetInt("Pois_D", now + 99);   // just under the limit: kept
    prefs().SetInt("Pois_E", now + 100);  // at the limit: deleted
    // This first request creates the store, after the old timers have been written, as they would
    // be at a real start-up.
    GameDataManager& s = store();
    EXPECT_EQ(prefs().GetString("PoisList"), "A/B/C/D/E")
        << "nothing happens before the first frame";
    world().step(1.0f / 60);
    // B goes because it has no time key, C and E because they lie 100 seconds or more ahead. The
    // survivors keep their order.
    EXPECT_EQ(prefs().GetString("PoisList"), "A/D");
    EXPECT_EQ(s.getInactiveTime("A"), now - 30);
    EXPECT_FALSE(prefs().HasKey("Pois_C"));
    EXPECT_TRUE(prefs().HasKey("Pois_D"));
    EXPECT_FALSE(prefs().HasKey("Pois_E"));
}

TEST_F(StoreTest, CleanUpOfAnEmptyListWritesNothing) {
    int writes = 0;
    // The listener is attached before the store exists, so writes made while creating it are
    // counted as well as those of the first-frame clean-up and the direct call.
    prefs().add_write_listener([&](const engine::PreferenceChange&) { ++writes; });
    store();
    world().step(1.0f / 60);
    store().checkInactiveTime();
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(prefs().HasKey("PoisList"));
}

// The value is day × 43200 plus the seconds since local midnight: 1 May 23:59:59 gives 43200 +
// 86399 = 129599. The day number restarts each month, so 1 June at midnight gives 43200 again.
TEST_F(StoreTest, TimeOfMonthCountsHalfDaysAndFollowsLocalTime) {
    struct Case {
        engine::DateTime local;
        int expected;
    };
    const std::vector<Case> cases = {
        {local_date(2024, 5, 1, 23, 59, 59), 129599},
        {local_date(2024, 5, 2, 0, 0, 0), 86400},
        {local_date(2024, 5, 31, 10, 20, 30), 31 * 43200 + 10 * 3600 + 20 * 60 + 30},
        {local_date(2024, 6, 1, 0, 0, 0), 43200},
    };
    for (const auto& c : cases) {
        // Seven hours behind UTC, the first case is already 2 May in UTC, so using the UTC date
        // would give a different number.
        set_local_time(c.local, std::chrono::hours(-7));
        EXPECT_EQ(store().GetCurrentTime(), c.expected) << c.local.day << " " << c.local.hour;
    }
    EXPECT_EQ(GameDataManager::timeChangeToSecond(2, 0, 0, 0), 86400);

    set_local_time(local_date(2024, 5, 2, 0, 0, 5));
    store().SetLureTime();
    store().SetMagicBootsTime();
    EXPECT_EQ(prefs().GetInt("UseLureTime"), 86405);
    EXPECT_EQ(store().GetMagicBootsTime(), 86405);
}

TEST_F(StoreTest, SupplyTimerClockCountsUtcSecondsSince2000) {
    // 01:01:40 local at UTC+1 is 00:01:40 UTC.
    set_local_time(local_date(2000, 1, 1, 1, 1, 40), std::chrono::hours(1));
    EXPECT_EQ(store().SecondsSinceOldestDate(), 100);
    world().run_for(0.5);
    EXPECT_EQ(store().SecondsSinceOldestDate(), 100) << "the fraction is dropped";
    // A hundred years are about 3.16 billion seconds, more than the 2147483647 an int can hold;
    // the result is then the fixed value INT_MIN.
    set_local_time(local_date(2100, 1, 1));
    EXPECT_EQ(store().SecondsSinceOldestDate(), INT_MIN) << "beyond 32 bits";
}

TEST_F(StoreTest, UniqueIdsAreUnixSecondsAndDifferAMillisecondApart) {
    set_local_time(local_date(2024, 3, 7, 10, 0, 0), std::chrono::hours(2));
    const std::string first = store().ConvertDateTimeInt();
    world().step(0.001f);
    const std::string second = store().ConvertDateTimeInt();
    EXPECT_NE(first, second);
    // The clock has not moved since the second id was made, so its text must carry the fraction of
    // a second precisely enough to match within a microsecond.
    const double expected =
        std::chrono::duration<double>(world().clock().now_utc().time_since_epoch()).count();
    EXPECT_NEAR(std::stod(second), expected, 1e-6);
    EXPECT_NEAR(std::stod(first), 1709798400.0, 1e-6);  // 2024-03-07 08:00 UTC
}

TEST_F(StoreTest, FullScreenAdsComeAtGrowingIntervals) {
    std::vector<int> shown;
    // Asking is what advances the count, refused or not, since nothing else changes between
    // queries. The gaps between granted ones grow from 3 to 5.
    for (int query = 1; query <= 10; ++query)
        if (store().CanShowAds()) shown.push_back(query);
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 9}));
}

TEST_F(StoreTest, Distances) {
    struct Case {
        const char* name;
        engine::Vec3 a, b;
        float ew_km;
        double metres;
    };
    // One degree of arc in kilometres: the Earth's mean radius of 6371 km times π ÷ 180, about
    // 111.195.
    const double degree_km = 6371.0 * 0.017453292519943295;
    // x holds the longitude and z the latitude, both in degrees. The last case differs only in y,
    // which must not affect the distance.
    const std::vector<Case> cases = {
        {"one degree on the equator", {10, 0, 0}, {11, 0, 0}, float(degree_km), degree_km * 1000},
        // At 2.5 degrees the arccos argument rounds to just above 1 for equal longitudes.
        {"equal longitudes", {10, 0, 2.5f}, {10, 0, 3.5f}, 0.0f, degree_km * 1000},
        {"same point", {-122.4f, 5, 37.7f}, {-122.4f, -3, 37.7f}, 0.0f, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Vec2 ew = GameDataManager::DistanceBetweenPoints(c.a, c.b);
        EXPECT_NEAR(ew.x, c.ew_km, 1e-3);
        EXPECT_EQ(ew.y, 0.0f);
        double d = GameDataManager::DistanceBetweenPointsD(c.a, c.b);
        // An arccos argument slightly above 1 would give NaN, so that is ruled out by name before
        // the value is compared.
        ASSERT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.metres, 1.0);
    }
    EXPECT_NEAR(degree_km, 111.195, 1e-3);
}

TEST_F(StoreTest, CatchDateIsStoredUnderTheKindsKeys) {
    auto& catalogue = world().create_object("Catalogue").add_component<game::DinoData>();
    catalogue.Dragons = game::dino_kinds();
    game::DinoInfo caught(world(), 5);
    caught.catchDate = game::catch_date_text(local_date(2024, 3, 7));
    store().setCatchDate(caught);
    EXPECT_EQ(prefs().GetString("CatchTime5"), "3/7/2024");
    EXPECT_EQ(prefs().GetInt("DinosaurId5"), 1);

    game::DinoInfo unknown(world(), 3, "Nobody", "1/1/2024", "");
    // The id is changed after construction so that setCatchDate itself meets a kind the catalogue
    // lacks; it must log this and write neither of the two keys.
    unknown.id = 40;
    store().setCatchDate(unknown);
    EXPECT_TRUE(engine::Log::contains("kind 40 is not in the dinosaur catalogue"));
    EXPECT_FALSE(prefs().HasKey("CatchTime40"));
    EXPECT_FALSE(prefs().HasKey("DinosaurId40"));
}

}  // namespace
