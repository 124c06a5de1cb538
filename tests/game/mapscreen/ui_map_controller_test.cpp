/*
 * Drives the map screen's controller inside MapScreenWorld, either by calling it directly or by
 * pressing an operation under its "UIMapController." name, as a button would. Each test then
 * compares the panels shown, the label texts, the stored counts and CurrentMapState. The state
 * ties these together: some panels move it to OnPanelShow and must give it back, while prompts
 * such as the try-later one leave it alone. State carries over between the passes of a loop, so
 * the order of calls within a test matters.
 */
#include "game/mapscreen/ui_map_controller.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "map_screen_world.h"

namespace mapscreen_test {
namespace {

using MapScreen = MapScreenWorld;

// Stands in for the catch screen: counts the calls of its opening operation.
class CatchScreenProbe : public engine::Component {
  public:
    int opened = 0;
    CatchScreenProbe() {
        // The controller reaches the probe through CatchUI and calls this operation by name, so
        // the string must match for the count to rise.
        bind("SetCatchState", [this] { ++opened; });
    }
};

TEST_F(MapScreen, StartShowsTheWarningOverThePlainMapWithTheStoredCounts) {
    // The warning lies over the map without changing the state, which is OnMap from the start.
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    EXPECT_TRUE(shown(map().Panel_Warning));
    EXPECT_TRUE(shown(map().CommonPanel));
    EXPECT_FALSE(shown(map().ShopPanel));
    // A store with nothing saved begins with 100 coins, 30 balls, 2 lures and 2 boots; other tests
    // here count from the 100.
    EXPECT_EQ(text(map().CoinNumberLabel), "100");
    EXPECT_EQ(text(map().BallNumberLabel), "30");
    EXPECT_EQ(text(map().LureNumberLabel), "2");
    EXPECT_EQ(text(map().MagicBootsNumberLabel), "2");
    EXPECT_TRUE(press("UIMapController.CloseWarningPanel"));
    EXPECT_FALSE(shown(map().Panel_Warning));
}

TEST_F(MapScreen, GoCatchHandsOverAndExitCatchRemovesOnlyACaughtDinosaur) {
    auto& probe = world().create_object("CatchScreen").add_component<CatchScreenProbe>();
    map().CatchUI = &probe;
    // Leaves the distance prompt open, so the first GoCatch has something to hide.
    map().ShowTryLater("Distance");
    // The escaped dinosaur comes first and must survive ExitCatch(false); the second is caught and
    // must be gone after the step.
    for (bool caught : {false, true}) {
        auto& dino = world().create_object("Dino");
        map().GoCatch(dino);
        EXPECT_EQ(map().CurrentMapState(), MapState::OnCatch);
        EXPECT_FALSE(shown(map().CommonPanel));
        EXPECT_FALSE(shown(map().ShowPrompt));
        map().ExitCatch(caught);
        step();
        EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
        EXPECT_TRUE(shown(map().CommonPanel));
        EXPECT_EQ(dino.destroyed(), caught);
    }
    // One opening for each GoCatch, whatever the outcome of the catch.
    EXPECT_EQ(probe.opened, 2);
    // ExitCatch must cope with a dinosaur that is already destroyed and still leave the map in
    // OnMap.
    map().ExitCatch(true);  // the caught one is gone already
    step();
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
}

TEST_F(MapScreen, TryLaterShowsTheCoolingMessageOnlyForLater) {
    struct Case {
        const char* content;
        bool cooling;
    };
    // The match is exact and case-sensitive: "Later" and the empty text both fall to the distance
    // message, just as "Distance" does.
    for (const Case& c :
         {Case{"later", true}, Case{"Distance", false}, Case{"", false}, Case{"Later", false}}) {
        map().ShowTryLater(c.content);
        EXPECT_TRUE(shown(map().ShowPrompt)) << c.content;
        EXPECT_EQ(shown(map().PromptTwo), c.cooling) << c.content;
        EXPECT_EQ(shown(map().PromptOne), !c.cooling) << c.content;
        EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    }
    EXPECT_TRUE(press("UIMapController.HideTryLater"));
    EXPECT_FALSE(shown(map().ShowPrompt));
}

TEST_F(MapScreen, NoGpsShowsOncePerRunAndItsCloseRestoresOnlyAPanelState) {
    map().ShowNoGPS();
    EXPECT_TRUE(shown(map().ShowNoGpsPrompt));
    EXPECT_EQ(map().CurrentMapState(), MapState::OnPanelShow);
    map().CloseNoGPS();
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    // The prompt was already shown once in this run, so the second call must leave it hidden.
    map().ShowNoGPS();
    EXPECT_FALSE(shown(map().ShowNoGpsPrompt));
    // Only OnPanelShow is turned back into OnMap. Closing the prompt during a catch must not throw
    // the player out of it.
    for (MapState state : {MapState::OnCatch, MapState::OnMap}) {
        map().set_CurrentMapState(state);
        map().CloseNoGPS();
        EXPECT_EQ(map().CurrentMapState(), state);
    }
}

TEST_F(MapScreen, SwitchesMuteTheSoundManagersSourcesAndTwoPressesRestoreThem) {
    auto* sound = game::SoundManager::instance(world());
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(press("UIMapController.ShowSetting"));
    EXPECT_TRUE(shown(map().MusicOpenSprite));
    EXPECT_FALSE(shown(map().MusicCloseSprite));
    ASSERT_TRUE(press("UIMapController.MusciSet"));
    EXPECT_TRUE(sound->musicSource->mute());
    EXPECT_FALSE(store().MusicState());
    EXPECT_TRUE(shown(map().MusicCloseSprite));
    ASSERT_TRUE(press("UIMapController.SoundSet"));
    EXPECT_TRUE(sound->UIEFXSource->mute());
    EXPECT_TRUE(sound->animalSource->mute());
    // The sound switch must not touch the music, which is still muted from the press before.
    EXPECT_TRUE(sound->musicSource->mute());
    // Each switch flips the stored setting, so a second press brings back the sources, the store
    // and the sprites together.
    ASSERT_TRUE(press("UIMapController.MusciSet"));
    ASSERT_TRUE(press("UIMapController.SoundSet"));
    EXPECT_FALSE(sound->musicSource->mute());
    EXPECT_FALSE(sound->UIEFXSource->mute());
    EXPECT_TRUE(store().MusicState() && store().SoundState());
    EXPECT_TRUE(shown(map().MusicOpenSprite) && shown(map().SoundOpenSprite));
    EXPECT_FALSE(shown(map().MusicCloseSprite) || shown(map().SoundCloseSprite));
}

TEST_F(MapScreen, CoinsAddedAnywhereReachTheSecondLabelOnlyWhileItShows) {
    auto& holder = world().create_object("SecondCoins");
    auto& second = holder.add_component<engine::Text>();
    second.text = "old";
    map().CoinNumberLabel2 = &second;
    holder.set_active(false);
    // The first label follows the store at once (100 + 7), while the hidden second one is skipped.
    store().addCoin(7);
    EXPECT_EQ(text(map().CoinNumberLabel), "107");
    EXPECT_EQ(second.text, "old");
    // Showing the label doesn't refresh it by itself. The next change writes the whole total, 100
    // + 7 + 1 = 108, so the 7 missed while hidden is not lost.
    holder.set_active(true);
    store().addCoin(1);
    EXPECT_EQ(second.text, "108");
}

TEST_F(MapScreen, ClearCacheEmptiesTheStoreButLeavesTheLabels) {
    store().addCoin(50);
    ASSERT_TRUE(press("UIMapController.ShowSetting"));
    ASSERT_TRUE(press("UIMapController.ClearCache"));
    EXPECT_FALSE(prefs().HasKey("User_coin"));
    // With the key gone the store reads its starting 100 again, while the label keeps the 150
    // written by addCoin.
    EXPECT_EQ(store().User_coin(), 100);
    EXPECT_EQ(text(map().CoinNumberLabel), "150");
}

TEST_F(MapScreen, FightCountdownTicksFiveTimesOrStopsWhenCancelled) {
    map().PrepareFight();
    EXPECT_EQ(map().CurrentMapState(), MapState::OnPanelShow);
    world().run_for(2.5);
    // Two ticks have taken the count from 5 to 3.
    EXPECT_EQ(map().PrepareFightTime, 3);
    world().run_for(5);
    EXPECT_EQ(map().PrepareFightTime, 0);
    // The repeating call must end itself at 0, or the count would run below it.
    EXPECT_FALSE(map().is_invoking("SetPrepareTime"));

    // A new countdown starts from 5 again, not from the 0 left by the last one. Cancelled after
    // two ticks, it must stay at 3 through the next five seconds.
    map().PrepareFight();
    world().run_for(2.5);
    map().CancelPrepareFight();
    world().run_for(5);
    EXPECT_EQ(map().PrepareFightTime, 3);
    EXPECT_EQ(map().CurrentMapState(), MapState::OnMap);
    EXPECT_TRUE(shown(map().CommonPanel));
}

TEST_F(MapScreen, RatePromptAndItsAnswersGiveTheMapBack) {
    world().run_for(1);  // taps count as over the interface for half a second after start
    // The second pass also shows that answering RateLater doesn't keep the prompt from opening
    // again.
    for (const char* answer : {"UIMapController.RateLater", "UIMapController.Rate"}) {
        ASSERT_TRUE(press("UIMapController.ShowMainSelect"));
        ASSERT_TRUE(press("UIMapController.ShowRatePanel"));
        EXPECT_EQ(map().CurrentMapState(), MapState::OnPanelShow);
        ASSERT_TRUE(press(answer));
        EXPECT_FALSE(shown(map().RatePanel)) << answer;
        EXPECT_EQ(map().CurrentMapState(), MapState::OnMap) << answer;
    }
}

TEST_F(MapScreen, SupplyRewardPaysBallsOrCoinsAndHidesItsBadge) {
    // A fixed seed makes the draws repeatable, so the check that both kinds of reward turn up
    // can't fail by chance.
    world().random().seed(11);
    int balls = store().User_dinoball(), coins = store().User_coin(), paid = 0;
    for (int i = 0; i < 12; ++i) {
        map().GiveBallReward();
        EXPECT_TRUE(shown(map().BallAdsRes) || shown(map().CoinAdsRes));
        const int new_balls = store().User_dinoball(), new_coins = store().User_coin();
        // Exactly one kind is paid per call: 3 balls with the coins unchanged, or 5 coins with the
        // balls unchanged.
        EXPECT_TRUE(
            (new_balls - balls == 3 && new_coins == coins) ||
            (new_coins - coins == 5 && new_balls == balls && text(map().CoinsNumber) == "+ 5"));
        // Counts the coin rewards only; the comparison adds 1 or 0.
        paid += new_coins != coins;
        balls = new_balls;
        coins = new_coins;
        // The badge must be gone after 2.1 seconds, which also clears it before the next reward is
        // checked.
        world().run_for(2.1);
        EXPECT_FALSE(shown(map().BallAdsRes) || shown(map().CoinAdsRes));
    }
    // Between 1 and 11 coin rewards in 12 calls means that balls and coins were both drawn.
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, 12);
    EXPECT_EQ(text(map().CoinNumberLabel), std::to_string(coins));
    EXPECT_EQ(text(map().BallNumberLabel), std::to_string(balls));
}

}  // namespace
}  // namespace mapscreen_test
