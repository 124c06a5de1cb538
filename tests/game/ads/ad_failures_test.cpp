// Every failure branch of the two networks, forced through the test network's settings: each is
// logged, none is retried by itself, and a failed show still ends its panel close or reward.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_world.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using ads_test::AdsWorld;
using engine::Log;
using game::MobileAdsManager;
using platform::TestAdFailure;

using AdFailuresTest = AdsWorld;

// Forces ad failures through the test network's settings and checks the log, the manager's state
// and what the player would notice. A failure must be written to config_ before the manager
// starts, because starting hands the configuration to the network. Where several cases run in one
// test, restart_at gives each a new World and an empty recent log, so messages and counts belong
// to that case alone. Time passes only through run_for, which lets the delayed answers arrive.
TEST_F(AdFailuresTest, FailedInitializationsAndLoadsAreLoggedAndNotRetried) {
    struct Case {
        TestAdFailure failure;
        const char* logged;
        // Checks state particular to the failure, after the common check for the logged text.
        std::function<void(const MobileAdsManager&)> check;
    };
    const std::vector<Case> cases = {
        {TestAdFailure::AdsInit, "failed to initialize (no status came back)",
         [](const MobileAdsManager& m) {
             EXPECT_FALSE(m.AdsInitComplete);
             // Without a successful start no ad may be requested, so the request message must be
             // missing altogether.
             EXPECT_FALSE(Log::contains("RequestBannerTop"));
             EXPECT_FALSE(m.interstitial || m.rewardedAd);
             EXPECT_TRUE(m.IsVideoLoaded) << "the video network is not affected";
         }},
        {TestAdFailure::BannerLoad, "Banner ad failed to load with error: the test banner failed",
         [](const MobileAdsManager&) { EXPECT_EQ(Log::count("RequestBannerTop"), 1u); }},
        {TestAdFailure::InterstitialLoad, "Interstitial ad failed to load with error: the test ad",
         [](const MobileAdsManager& m) {
             EXPECT_FALSE(m.IsInterstitialLoading);
             // One request in 30 s, with answers after 0.5 s, shows that the failure did not cause
             // another.
             EXPECT_EQ(Log::count("RequestInterstitial"), 1u);
         }},
        {TestAdFailure::InterstitialNoFill, "Interstitial ad failed to load.",
         [](const MobileAdsManager& m) {
             EXPECT_FALSE(m.IsInterstitialLoading);
             EXPECT_FALSE(m.interstitial);
         }},
        {TestAdFailure::RewardedLoad, "Rewarded ad failed to load with error: the test ad",
         [](const MobileAdsManager& m) { EXPECT_TRUE(m.IsRewardAdLoading); }},
        {TestAdFailure::RewardedNoFill, "Rewarded ad failed to load.",
         [](const MobileAdsManager& m) {
             // Unlike the interstitial, the rewarded ad keeps its loading flag set after a
             // failure, so the flag alone does not tell that a request is under way.
             EXPECT_TRUE(m.IsRewardAdLoading);
             EXPECT_FALSE(m.IsRewardedAdReady());
         }},
        {TestAdFailure::VideoInit, "Init Failed: [INTERNAL_ERROR]: the test video network failed",
         [](const MobileAdsManager& m) {
             EXPECT_FALSE(Log::contains("LoadRewardedAd"));
             EXPECT_TRUE(m.IsInterstitialReady()) << "the other network is not affected";
         }},
        {TestAdFailure::VideoLoad, "Load Failed: [INTERNAL_ERROR:rewardedVideo] the test video",
         [](const MobileAdsManager& m) {
             // The failure hits both video placements: the common check finds the rewarded one,
             // this one the plain video.
             EXPECT_TRUE(Log::contains("Load Failed: [INTERNAL_ERROR:video] "));
             EXPECT_FALSE(m.IsVideoLoaded || m.IsRewardedVideoLoaded);
             // With the videos gone, a reward may be on offer only if the other network has its
             // rewarded ad ready.
             EXPECT_FALSE(m.IsCanShowReward() && !m.IsRewardedAdReady());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::to_string(c.failure)));
        restart_at(state_test::local_date(2024, 3, 7));
        config_.failures = {c.failure};
        auto& manager = start();
        // Far longer than starting and loading take at 0.5 s latency, so an unwanted retry would
        // have time to show up in the log.
        world().run_for(30);
        EXPECT_TRUE(Log::contains(c.logged)) << c.logged;
        c.check(manager);
    }
}

TEST_F(AdFailuresTest, NoFillAnswersAreErrorsOfTheNetwork) {
    // Nothing is forced to fail here; the networks simply have no ad to give, and that answer
    // arrives as a load error with its own text.
    config_.fill_rate = 0;
    auto& manager = start_loaded();
    EXPECT_TRUE(Log::contains("Interstitial ad failed to load with error: No fill."));
    EXPECT_TRUE(Log::contains("Rewarded ad failed to load with error: No fill."));
    EXPECT_TRUE(Log::contains("Banner ad failed to load with error: No fill."));
    EXPECT_TRUE(Log::contains("Load Failed: [NO_FILL:video] No fill."));
    auto& panel = make_panel("MainSelectPanel");
    manager.ShowPanelAds(&panel);
    // No step runs between the call and this check, so the close has to happen inside
    // ShowPanelAds.
    EXPECT_FALSE(panel.active_self()) << "nothing to show: the panel closes at once";
}

TEST_F(AdFailuresTest, AFailedShowStillEndsThePanelCloseOrTheReward) {
    struct Case {
        TestAdFailure failure;
        int draw;  // the panel close's video draw (0 tries the video)
        const char* logged;
    };
    const std::vector<Case> cases = {
        {TestAdFailure::InterstitialShow, 1,
         "Interstitial ad failed to show with error: the test ad"},
        {TestAdFailure::VideoShow, 0, "OnVideoShowFailure: [VIDEO_PLAYER_ERROR] the test video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        restart_at(state_test::local_date(2024, 3, 7));
        config_.failures = {c.failure};
        auto& manager = start_loaded();
        // Set after loading and right before the close, so that this draw decides it: 0 tries the
        // video, 1 goes to the interstitial.
        random_->ranges = {c.draw};
        auto& panel = make_panel("DinoPanel");
        manager.ShowPanelAds(&panel);
        // Enough for the failed show to be reported, but shorter than the 0.5 s latency, so the
        // replacement ad cannot have loaded yet.
        world().run_for(0.05);
        EXPECT_TRUE(Log::contains(c.logged));
        EXPECT_FALSE(card_showing());
        EXPECT_FALSE(panel.active_self()) << "the panel the player closed does close";
        // Longer than the latency, so the ad requested after the failed show has arrived.
        world().run_for(0.6);
        EXPECT_TRUE(c.draw == 0 ? manager.IsVideoLoaded : manager.IsInterstitialReady())
            << "the next one is loaded";
    }

    restart_at(state_test::local_date(2024, 3, 7));
    config_.failures = {TestAdFailure::RewardedShow};
    auto& manager = start_loaded();
    std::vector<bool> seen;
    // Reads the flag inside the callback, since what counts is the value a subscriber sees at that
    // moment.
    game::subscribe_once(manager.RewardAdClosed, [&] { seen.push_back(manager.IsRewardFinished); });
    manager.ShowRewardedAd();
    world().run_for(0.05);
    EXPECT_TRUE(Log::contains("Rewarded ad failed to show with error: "));
    // Exactly one entry, and it is false: the close is announced once even though no ad was shown,
    // and the reward is not marked as earned.
    EXPECT_EQ(seen, std::vector<bool>{false}) << "the subscriber hears of it and pays nothing";
}

}  // namespace
