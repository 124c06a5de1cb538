// Full-screen ads through the manager: paced panel closes, the rewarded ad's contract with its
// close notification one tick after the network's callback, scene-change ads and the 600-second
// busy rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_world.h"
#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "game/state/game_data_manager.h"

namespace {

using ads_test::AdsWorld;
using engine::Log;
using game::GameDataManager;
using platform::TestAdFailure;

using FullScreenAdsTest = AdsWorld;

// The first call gets an ad, and the ads after it come 3, 5 and 7 calls apart, so calls 2-3, 5-8
// and 10-15 must hide their panel inside ShowPanelAds itself. When an ad is due, the panel stays
// active behind it and goes only with the close notification, two ticks after the card is closed.
TEST_F(FullScreenAdsTest, PanelClosesArePacedToAnAdAtTheFirstFourthNinthAndSixteenthCall) {
    auto& manager = start_loaded();
    std::vector<int> with_ad;
    for (int call = 1; call <= 16; ++call) {
        SCOPED_TRACE(call);
        // A new panel for every call keeps the active_self check below from reading a state left
        // by an earlier round.
        auto& panel = make_panel("Panel" + std::to_string(call));
        manager.ShowPanelAds(&panel);
        if (!panel.active_self()) continue;  // hidden at once, no ad
        with_ad.push_back(call);
        step();
        ASSERT_TRUE(card_showing());
        EXPECT_EQ(card()->kind(), "Interstitial");
        close_card();
        step();  // the network reports the close
        EXPECT_TRUE(panel.active_self()) << "the close notification waits for the next tick";
        step();
        EXPECT_FALSE(panel.active_self());
        // The preload has to be back before the next due call, or a missing ad would look like a
        // pacing refusal. The ASSERT below ends the test in that case, so the list is not compared
        // on false grounds.
        world().run_for(0.6);  // the next interstitial, requested at the close, loads
        ASSERT_TRUE(manager.IsInterstitialReady());
    }
    EXPECT_EQ(with_ad, (std::vector<int>{1, 4, 9, 16}));
    EXPECT_TRUE(manager.InterstitialClosed.empty()) << "each panel handler removed itself";
    // Four ads were shown, so four of every event are expected. An exact count also catches an
    // event that is reported twice for one ad.
    for (const char* line : {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
                             "Interstitial ad received a paid event. (currency: USD, value: 0",
                             "Interstitial ad closed."})
        EXPECT_EQ(Log::count(line), 4u) << line;
}

// When the draw picks the video, the pacing is asked on behalf of the video, and after a refusal
// it is asked once more for the interstitial. One panel close can therefore advance
// SceneChangeTimes twice, and the second evaluation may grant an ad that the first refused.
TEST_F(FullScreenAdsTest, AVideoDrawEvaluatesThePacingFirstAndTheInterstitialAgain) {
    struct Case {
        const char* name;
        int changes, step;  // the store's pacing counters before the call
        int changes_after;
        const char* ad;  // the card on screen, "" for none
    };
    // In the first case two refusals take the count from 0 to 2. In the second the video is
    // refused at 3 of 3, the interstitial is granted, and the count ends at 0. In the third the
    // first evaluation already grants, so the interstitial is not asked and the count stays at 0.
    const std::vector<Case> cases = {
        {"both say no: the count moves twice", 0, 3, 2, ""},
        {"the video says no, the interstitial yes", 3, 3, 0, "Interstitial"},
        {"the video says yes", 0, 1, 0, "Video: video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart_at(state_test::local_date(2024, 3, 7));
        auto& manager = start_loaded();
        auto* store = GameDataManager::Instance(world());
        // The counters are written after the manager has started and before the call, so the call
        // sees exactly the values of the case.
        store->SceneChangeTimes = c.changes;
        store->ShowSceneAdsTimes = c.step;
        // A scripted draw of 0 selects the video branch; without it the single interstitial
        // evaluation could run instead.
        random_->ranges = {0};
        auto& panel = make_panel("DinoPanel");
        manager.ShowPanelAds(&panel);
        // Read before any tick: the pacing is settled inside ShowPanelAds, while the card appears
        // one step later.
        EXPECT_EQ(store->SceneChangeTimes, c.changes_after);
        step();
        EXPECT_EQ(card_showing() ? card()->kind() : "", c.ad);
        EXPECT_EQ(panel.active_self(), std::string(c.ad) != "");
        if (!card_showing()) continue;
        close_card();
        // A short run instead of a counted step, because the card may be either kind: a video
        // hides its panel one tick after the close, an interstitial needs two.
        world().run_for(0.05);
        EXPECT_FALSE(panel.active_self()) << "hidden when its ad ends";
        // The flag must be down after both kinds of ad, or a later video end would be taken for a
        // panel's.
        EXPECT_FALSE(manager.PanelVideo);
    }
}

TEST_F(FullScreenAdsTest, AVideoShownForAPanelIsReloadedAfterItsShow) {
    auto& manager = start_loaded();
    random_->ranges = {0};
    auto& panel = make_panel("ShopPanel");
    manager.ShowPanelAds(&panel);
    // Set by the call itself, before the card is on screen, so the video's completion can tell
    // that it has a panel to hide.
    EXPECT_TRUE(manager.PanelVideo);
    step();
    close_card();
    // One step is enough here, since the video's completion hides the panel directly instead of
    // waiting for a later tick as the interstitial's close does.
    step();
    EXPECT_TRUE(Log::contains("OnVideoShowComplete: [COMPLETED] video"));
    EXPECT_FALSE(panel.active_self());
    // The shown video is used up, so the flag drops with its completion and rises again when the
    // reload arrives within 0.6 seconds.
    EXPECT_FALSE(manager.IsVideoLoaded);
    world().run_for(0.6);
    EXPECT_TRUE(manager.IsVideoLoaded);
    // One load from the start and one after the show.
    EXPECT_EQ(Log::count("Load Success: video"), 2u);
}

// Listeners read IsRewardFinished while handling RewardAdClosed, so the flag must already be final
// at that moment. The close takes two ticks: the first delivers the network's callback and
// requests the next ad, the second raises the notification.
TEST_F(FullScreenAdsTest, RewardAdClosedComesOneTickAfterTheCloseAndTellsWhetherTheRewardCame) {
    struct Case {
        double watched_s;
        bool rewarded;
    };
    // The reward falls due somewhere between the two watching times: 1.0 second is too short for
    // it, 5.2 seconds is enough.
    for (const Case c : {Case{1.0, false}, Case{5.2, true}}) {
        SCOPED_TRACE(c.watched_s);
        restart_at(state_test::local_date(2024, 3, 7));
        auto& manager = start_loaded();
        ASSERT_TRUE(manager.IsRewardedAdReady());
        manager.IsRewardFinished = true;  // left over from an earlier ad
        std::vector<bool> seen;
        // The handler stores the flag as it stands during the notification, so the vector shows
        // both how often the event came and what a listener would have read.
        game::subscribe_once(manager.RewardAdClosed,
                             [&] { seen.push_back(manager.IsRewardFinished); });
        manager.ShowRewardedAd();
        // ShowRewardedAd clears the flag at once; otherwise the value left from the earlier ad
        // would grant a reward in the 1.0 second case.
        EXPECT_FALSE(manager.IsRewardFinished);
        world().run_for(c.watched_s);
        EXPECT_EQ(Log::contains("Rewarded ad granted a reward: 10"), c.rewarded);

        // Counted before the close, because the preload at the start has already logged a request.
        const auto requests = Log::count("RequestRewardedAd");
        close_card();
        step();  // the network's close callback: the next ad is asked for at once
        EXPECT_EQ(Log::count("RequestRewardedAd"), requests + 1);
        EXPECT_TRUE(seen.empty()) << "never inside the network's callback";
        step();
        EXPECT_EQ(seen, std::vector<bool>{c.rewarded});
        // More ticks must not raise the event again, and the handler has to be gone from the list.
        world().run_for(0.1);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_TRUE(manager.RewardAdClosed.empty());
    }
}

TEST_F(FullScreenAdsTest, RewardedAdNotReadyOnlySaysSo) {
    // Set before start_loaded, since the preload that has to fail runs during the start.
    config_.failures = {TestAdFailure::RewardedLoad};
    auto& manager = start_loaded();
    manager.IsRewardFinished = true;
    manager.ShowRewardedAd();
    step();
    EXPECT_TRUE(Log::contains("Rewarded ad is not ready yet"));
    EXPECT_TRUE(manager.IsRewardFinished) << "untouched when nothing is shown";
    EXPECT_FALSE(card_showing());
}

// ShowInterstitialAds tries the interstitial, then the video, then goes on without an ad.
// Whichever path is taken, a requested scene must load, and while a card is up it must not load
// yet.
TEST_F(FullScreenAdsTest, SceneChangeAdsEndInTheirSceneLoad) {
    struct Case {
        const char* name;
        std::set<TestAdFailure> failures;
        const char* scene;
        const char* ad;  // the card on screen, "" for none
        bool scene_loads;
    };
    // The failure sets remove one fallback after another. The last two cases share their failures
    // and differ in the scene argument, which separates the missing ad from the missing scene.
    const std::vector<Case> cases = {
        {"an interstitial, then the scene", {}, "MapScene", "Interstitial", true},
        {"no interstitial: the video, then the scene",
         {TestAdFailure::InterstitialLoad},
         "MapScene",
         "Video: video",
         true},
        {"nothing ready: the scene at once",
         {TestAdFailure::InterstitialLoad, TestAdFailure::VideoLoad},
         "MapScene",
         "",
         true},
        {"nothing ready and no scene: nothing visible",
         {TestAdFailure::InterstitialLoad, TestAdFailure::VideoLoad},
         "",
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart_at(state_test::local_date(2024, 3, 7));
        config_.failures = c.failures;
        auto& scenes = world().service<engine::SceneManager>();
        scenes.register_scene("MapScene", [](engine::World&) {});
        auto& manager = start_loaded();
        // The start logs a request of its own, so the later check compares with this count instead
        // of a fixed number.
        const auto requests = Log::count("RequestInterstitial");

        manager.ShowInterstitialAds(c.scene);
        step();
        EXPECT_EQ(card_showing() ? card()->kind() : "", c.ad);
        if (card_showing()) {
            EXPECT_EQ(scenes.active_scene(), "Main") << "the scene waits for the ad";
            close_card();
        } else {
            EXPECT_EQ(Log::count("RequestInterstitial"), requests + 1) << "a new one is asked for";
        }
        world().run_for(0.2);
        EXPECT_EQ(scenes.active_scene(), c.scene_loads ? "MapScene" : "Main");
        // Down again in all four cases, including those where no video was shown.
        EXPECT_FALSE(manager.SceneVideo);
    }
}

TEST_F(FullScreenAdsTest, ABusyRequestIsRefusedUntilSixHundredSecondsHavePassed) {
    config_.failures = {TestAdFailure::RewardedLoad};
    auto& manager = start_loaded();
    // The test keeps its own handle to the ad, so it can still ask the ad for its state after the
    // manager has let go of it.
    auto held = manager.interstitial;
    // The two kinds are busy for different reasons: the interstitial because a loaded ad is held,
    // the rewarded ad because its load failed and the flag stayed up.
    ASSERT_TRUE(held && manager.IsRewardAdLoading) << "a failed rewarded load keeps its busy flag";

    // With requests at 0.5 s the limit falls at 600.5 s. The time spent in start_loaded plus 598
    // seconds stays below it, and the 2 seconds added later go past it.
    world().run_for(598, 1.0f);  // the first requests went out at 0.5 s
    manager.RequestInterstitial();
    manager.RequestRewardedAd();
    EXPECT_EQ(Log::count("Interstitial Is Loading"), 1u);
    EXPECT_EQ(Log::count("RewardedAd Is Loading"), 1u);
    EXPECT_EQ(manager.interstitial, held);

    world().run_for(2, 1.0f);
    manager.RequestInterstitial();
    manager.RequestRewardedAd();
    // The start's request plus the one just made. The total of two also shows that the refused
    // calls at 598 seconds logged no request.
    EXPECT_EQ(Log::count("RequestInterstitial"), 2u);
    EXPECT_EQ(Log::count("RequestRewardedAd"), 2u);
    EXPECT_FALSE(held->can_show()) << "the held interstitial is let go for the new one";
    EXPECT_EQ(manager.interstitial, nullptr);
    // The replacement loads like a first ad, so the manager is ready again after its loading time.
    world().run_for(1);
    EXPECT_TRUE(manager.IsInterstitialReady());
}

}  // namespace
