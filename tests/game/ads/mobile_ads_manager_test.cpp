// The ads manager's start: both networks initialized and one ad of each kind preloaded, the two
// blocked days, the one surviving manager, and the banner with its height hand-off.
#include <gtest/gtest.h>

#include <vector>

#include "ads_world.h"
#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "game/shell/ui_position.h"
#include "platform/ads/ad_sdks.h"
#include "platform/ads/test_network/test_ad_network.h"
#include "platform/ads/test_network/test_video_ad_network.h"

namespace {

using ads_test::AdsWorld;
using engine::Log;
using game::MobileAdsManager;
using game::PlayerPrefsKey;
using game::ScreenAnchor;
using state_test::local_date;

using AdsManagerTest = AdsWorld;

// Returns the first live object of that name, or null. Objects already marked destroyed are passed
// over, so a banner that is being torn down counts as gone. The pointer is borrowed from the world
// and must not outlive the object.
engine::SceneObject* banner_strip(engine::World& world, const char* name) {
    for (const auto& object : world.objects())
        if (object->name == name && !object->destroyed()) return object.get();
    return nullptr;
}

// False both when no strip exists and when one exists but is hidden, so a test that has to tell
// these apart also looks at bannerViewTop or banner_strip.
bool banner_on_screen(engine::World& world, const char* name = "TestAdBannerTop") {
    auto* strip = banner_strip(world, name);
    return strip && strip->active_in_hierarchy();
}

// Initialization is over about 0.5 seconds after the start and the loads take about as long again,
// so 1.1 seconds covers both. Before that run AdsInitComplete must still be false, which shows
// that start() does not wait for the networks.
TEST_F(AdsManagerTest, InitializesBothNetworksAndPreloadsOneAdOfEachKind) {
    settings_.test_device_id = "0123456789ABCDEF0123456789ABCDEF";
    auto& manager = start();
    EXPECT_EQ(MobileAdsManager::Instance(world()), &manager);
    EXPECT_TRUE(manager.object().persistent());
    EXPECT_FALSE(manager.AdsInitComplete);

    world().run_for(1.1);
    EXPECT_TRUE(manager.AdsInitComplete);
    EXPECT_TRUE(manager.interstitial && manager.interstitial->can_show());
    EXPECT_TRUE(manager.rewardedAd && manager.rewardedAd->can_show());
    EXPECT_TRUE(manager.bannerViewTop);
    EXPECT_FALSE(banner_on_screen(world())) << "loaded, but nobody asked for it";
    EXPECT_TRUE(manager.IsVideoLoaded);
    EXPECT_TRUE(manager.IsRewardedVideoLoaded);
    EXPECT_TRUE(manager.IsInterstitialLoading) << "a held ad keeps the busy flag";
    for (const char* line :
         {"RequestBannerTop", "RequestInterstitial", "RequestRewardedAd",
          "HandleAdLoaded Top event received", "Interstitial ad loaded.", "Rewarded ad loaded.",
          "Init Success", "LoadRewardedAd", "LoadNonRewardedAd", "Load Success: rewardedVideo",
          "Load Success: video"})
        EXPECT_TRUE(Log::contains(line)) << line;

    auto& sdks = world().service<platform::AdSdks>();
    // The casts are unchecked and hold only while the test world installs the test networks as its
    // ad services.
    auto& ads = static_cast<platform::TestAdNetwork&>(*sdks.ads);
    EXPECT_TRUE(ads.events_on_main_thread());
    // The comparison includes the order: the simulator entry comes first, then the id from the
    // settings.
    EXPECT_EQ(ads.request_configuration().test_device_ids,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_TRUE(ads.request_configuration().tag_for_child_directed_treatment);
    auto& video = static_cast<platform::TestVideoAdNetwork&>(*sdks.video);
    EXPECT_EQ(video.metadata().at("privacy.mode"), "app");
}

// On a blocked day the whole chain has to stay quiet: no network start, no request, no banner wish
// remembered, and a panel close that hides its panel without an ad.
TEST_F(AdsManagerTest, NothingIsRequestedOrShownOnTheTwentyFourthAndTwentyFifthOfJuly2019) {
    struct Case {
        engine::DateTime local;
        bool ads;
    };
    // The cases sit on both edges of the blocked span. Starting at 23:59:58 leaves 2 seconds to
    // midnight, enough for the 1.1 second run below to end on the 23rd. The 2020 case shows that
    // the year counts and not just the day and month.
    const std::vector<Case> cases = {
        {local_date(2019, 7, 23, 23, 59, 58), true}, {local_date(2019, 7, 24, 0, 0, 0), false},
        {local_date(2019, 7, 25, 23, 59, 0), false}, {local_date(2019, 7, 26, 0, 0, 0), true},
        {local_date(2020, 7, 24, 12), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.local.year) + "-07-" + std::to_string(c.local.day));
        restart_at(c.local);
        auto& manager = start();
        // Asked for before the networks are up. On an allowed day the wish is kept in
        // IsUpperBanner, on a blocked day it is dropped.
        manager.ShowBannerAds(ScreenAnchor::UpperCenter);
        world().run_for(1.1);

        EXPECT_EQ(manager.IsCanRequestAds(), c.ads);
        EXPECT_EQ(manager.IsUpperBanner, c.ads);
        EXPECT_EQ(Log::contains("RequestInterstitial"), c.ads);
        EXPECT_EQ(Log::contains("Init Success"), c.ads);
        EXPECT_EQ(manager.IsInterstitialReady(), c.ads);
        EXPECT_EQ(manager.IsRewardedAdReady(), c.ads);
        EXPECT_EQ(manager.IsCanShowReward(), c.ads);

        // A first panel close is due for an ad on any allowed day, so a missing card here can come
        // only from the date and not from the pacing.
        auto& panel = make_panel("ShopPanel");
        manager.ShowPanelAds(&panel);
        step();
        EXPECT_EQ(card_showing(), c.ads) << "the first panel close is paced to an ad";
        EXPECT_EQ(panel.active_self(), c.ads);
        if (!c.ads) {
            EXPECT_FALSE(banner_on_screen(world()));
        }
    }
}

// With ads blocked there is no close event to trigger the scene load, so ShowInterstitialAds must
// start it itself or the player would stay in the old scene.
TEST_F(AdsManagerTest, ABlockedDayGoesStraightToTheSceneLoad) {
    set_local_time(local_date(2019, 7, 25, 9));
    auto& scenes = world().service<engine::SceneManager>();
    scenes.register_scene("MapScene", [](engine::World&) {});
    auto& manager = start_loaded();
    manager.ShowInterstitialAds("MapScene");
    world().run_for(0.2);
    EXPECT_EQ(scenes.active_scene(), "MapScene");
    EXPECT_FALSE(card_showing());
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysInCharge) {
    auto& first = start_loaded();
    auto& second = game::create_ads_manager(world(), settings_);
    // The surplus manager is gone after this tick, so the checks on the instance and the object
    // count come after it.
    step();
    EXPECT_EQ(MobileAdsManager::Instance(world()), &first);
    // Counts the components in the world, which Instance alone would not reveal: it could return
    // the first manager while the second still lived.
    EXPECT_EQ(world().find_objects_of_type<MobileAdsManager>(true).size(), 1u);
    (void)second;
    EXPECT_EQ(Log::count("RequestInterstitial"), 1u) << "the second one requested nothing";

    // The survivor outlives a scene change.
    auto& scenes = world().service<engine::SceneManager>();
    scenes.register_scene("LodingScene", [](engine::World&) {});
    scenes.load("LodingScene");
    world().run_for(0.1);
    EXPECT_EQ(MobileAdsManager::Instance(world()), &first);
}

// A banner request has two halves: the wish, held in IsUpperBanner, and the view, which can exist
// only after initialization. Whichever comes second must make the banner visible, so the test goes
// through wish first, then view, and later through an existing view with a new wish.
TEST_F(AdsManagerTest, ABannerAskedForBeforeInitializationShowsOnceItHasLoaded) {
    auto& manager = start();
    manager.ShowBannerAds(ScreenAnchor::UpperCenter);
    step();
    EXPECT_TRUE(manager.IsUpperBanner);
    EXPECT_FALSE(manager.bannerViewTop) << "nothing can be requested while the network starts";
    // Together with the earlier step this passes the 0.5 second start. The view now exists but has
    // not loaded, so nothing may be visible yet.
    world().run_for(0.5);  // initialized: the top banner is requested ...
    EXPECT_TRUE(manager.bannerViewTop);
    EXPECT_FALSE(banner_on_screen(world()));
    world().run_for(0.55);  // ... and shows itself once loaded
    EXPECT_TRUE(banner_on_screen(world()));

    manager.HideBannerAds();
    EXPECT_FALSE(manager.IsUpperBanner);
    EXPECT_FALSE(banner_on_screen(world()));
    manager.ShowBannerAds(ScreenAnchor::MiddleCenter);
    EXPECT_FALSE(banner_on_screen(world())) << "only the upper and lower centre have banners";
    manager.ShowBannerAds(ScreenAnchor::UpperCenter);
    EXPECT_TRUE(banner_on_screen(world())) << "an existing view shows at once";
    // Hiding keeps the view, so showing it again needs no second request.
    EXPECT_EQ(Log::count("RequestBannerTop"), 1u);

    manager.DestroyBanner();
    // The strip is looked up after a tick, and by then no live object of that name may remain. The
    // wish has to fall with the view, or the next loaded banner would show itself unasked.
    step();
    EXPECT_FALSE(manager.bannerViewTop);
    EXPECT_FALSE(manager.IsUpperBanner);
    EXPECT_EQ(banner_strip(world(), "TestAdBannerTop"), nullptr);
}

// The first top banner to load writes its real height to BannerHeight, sets AlreadySetBanner and
// moves the layout. Later top banners find the flag set, and the bottom banner does not take part
// at all.
TEST_F(AdsManagerTest, OnlyTheFirstLoadedTopBannerHandsItsHeightToTheLayout) {
    world().screen().resize(1080, 1920);
    world().screen().dpi = 480;  // 3 pixels a unit: a 50-unit banner is 150 pixels
    auto& adapter_object = world().create_object("HudAnchor");
    auto& container = world().create_object("Hud");
    auto& adapter = adapter_object.add_component<game::UIPosition>();
    adapter.ContainerToolkitUI = &container;
    adapter.IsBannerAdapt = true;
    step();  // the adapter places itself once and stops ticking
    // Taken after the adapter has placed itself and before a banner exists, so the difference
    // measured later is the effect of the hand-off alone.
    const float before = container.transform().local_position().y;

    auto& manager = start_loaded();
    EXPECT_TRUE(PlayerPrefsKey::of(world()).AlreadySetBanner);
    // The 150 pixel banner gives 66.67 layout units, so one unit is 2.25 pixels at this screen
    // size.
    EXPECT_NEAR(PlayerPrefsKey::of(world()).BannerHeight, 66.67f, 0.01f);
    // The adapter had already allowed for 50 units, so the container moves down only by the
    // remainder, 66.67 - 50 = 16.67.
    EXPECT_NEAR(before - container.transform().local_position().y, 66.67f - 50, 0.01f)
        << "the adapter followed the real height";

    // A value no real banner would give. If the reloaded banner handed over its height, the 1
    // would be overwritten.
    PlayerPrefsKey::of(world()).BannerHeight = 1;
    manager.RequestBannerTop();
    world().run_for(0.6);
    // Two load events prove that the second banner really arrived; without this check an unchanged
    // height could simply mean that nothing had loaded.
    EXPECT_EQ(Log::count("HandleAdLoaded Top event received"), 2u);
    EXPECT_EQ(PlayerPrefsKey::of(world()).BannerHeight, 1) << "a reloaded top banner hands nothing";

    // With the flag cleared, a top banner would hand over its height again, so a flag that stays
    // false is due to the banner's position.
    PlayerPrefsKey::of(world()).AlreadySetBanner = false;
    manager.ShowBannerAds(ScreenAnchor::LowerCenter);
    world().run_for(0.6);
    EXPECT_TRUE(Log::contains("HandleAdLoaded Down event received"));
    EXPECT_TRUE(banner_on_screen(world(), "TestAdBannerBottom"));
    EXPECT_FALSE(PlayerPrefsKey::of(world()).AlreadySetBanner)
        << "the bottom banner never hands its height";
}

}  // namespace
