/*
 * Creates the run's one ads manager, starts both ad networks and handles banners, readiness
 * queries and delayed close notifications. Waking binds the operations, takes the networks from
 * the AdSdks service and starts them; the first banner, interstitial and rewarded requests wait
 * for the initialization callback. Banner calls record whether a banner is wanted, and the load
 * callback reads that wish when the ad arrives. Close flags are turned into events by the next
 * tick.
 */
#include "game/ads/mobile_ads_manager.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/state/player_prefs_key.h"
#include "platform/ads/ad_sdks.h"

namespace game {

// The handler needs its own token, which exists only after subscribe returns, so both sides share
// a heap-held token that is filled in afterwards. The event is captured by reference and must
// outlive the subscription.
void subscribe_once(engine::HandleEvent& event, std::function<void()> handler) {
    auto token = std::make_shared<engine::HandleEvent::Token>(0);
    *token = event.subscribe([&event, token, handler = std::move(handler)] {
        // Unsubscribing first means a handler that raises the event again does not run twice, and
        // one that subscribes anew keeps its new subscription.
        event.unsubscribe(*token);
        handler();
    });
}

// --- creation and initialization ---

void MobileAdsManager::awake() {
    // The search covers active objects and counts this one too, so a lone manager gives 1 and a
    // duplicate gives 2. Returning here leaves the registered reference on the earlier manager.
    if (world().find_objects_of_type<MobileAdsManager>().size() > 1) {
        engine::Log::info("MobileAdsManager: one is already running; this one removes itself");
        world().destroy(object());
        return;
    }
    object().dont_destroy_on_load();
    world().run_state<engine::Registered<MobileAdsManager>>().ref =
        engine::Ref<MobileAdsManager>(this);

    bind("ShowInterstitial", [this] { ShowInterstitial(); });
    bind("ShowRewardedAd", [this] { ShowRewardedAd(); });
    bind("ShowVideoRewardedAd", [this] { ShowVideoRewardedAd(); });
    bind("ShowVideoNonRewardedAd", [this] { ShowVideoNonRewardedAd(); });
    bind("HideBannerAds", [this] { HideBannerAds(); });
    bind("DestroyBanner", [this] { DestroyBanner(); });

    // find_service does not create the service; without it both network pointers stay null.
    if (auto* sdks = world().find_service<platform::AdSdks>()) {
        ads_ = sdks->ads;
        video_ = sdks->video;
    }
    if (ads_) {
        ads_->set_events_on_main_thread(true);
        platform::AdRequestConfiguration configuration;
        configuration.test_device_ids = {std::string(platform::AdNetwork::kSimulatorDeviceId),
                                         TestDeviceId};
        configuration.tag_for_child_directed_treatment = true;
        ads_->set_request_configuration(std::move(configuration));
        engine::Log::info("Ads: the banner/interstitial/rewarded network is initializing");
        ads_->initialize(
            guarded([](MobileAdsManager& self, const platform::AdInitializationStatus* status) {
                self.HandleInitCompleteAction(status);
            }));
    } else {
        engine::Log::warning(
            "Ads: no banner/interstitial/rewarded network is installed; none of its ads this run");
    }
    InitVideoAds();
}

// AdsInitComplete is the gate RequestBanner checks, so a null status leaves banners refused.
void MobileAdsManager::HandleInitCompleteAction(const platform::AdInitializationStatus* status) {
    if (!status) {
        engine::Log::error(
            "Ads: the banner/interstitial/rewarded network failed to initialize (no status came "
            "back); none of its ads this run");
        return;
    }
    engine::Log::info("Ads: the banner/interstitial/rewarded network finished initializing");
    AdsInitComplete = true;
    // A ShowBannerAds call for the top made before this point only set IsUpperBanner, its request
    // being refused; this request fulfils it once loaded.
    RequestBannerTop();
    RequestInterstitial();
    RequestRewardedAd();
}

// --- ticks ---

void MobileAdsManager::update() {
    if (IsInterstitialClosed) {
        // Cleared before raising, so a close recorded by a handler survives to the next tick. Two
        // closes before one tick raise a single event.
        IsInterstitialClosed = false;
        if (!InterstitialClosed.empty()) InterstitialClosed.raise();
    }
    if (IsRewardAdClosed) {
        IsRewardAdClosed = false;
        if (!RewardAdClosed.empty()) RewardAdClosed.raise();
    }
}

// --- queries ---

bool MobileAdsManager::IsCanRequestAds() const {
    // Read afresh on each call, so the answer changes at local midnight: 25 July 2019 at 23:59
    // gives false, 26 July at 00:00 gives true.
    engine::DateTime today = world().clock().local_now();
    return !(today.year == 2019 && today.month == 7 && (today.day == 24 || today.day == 25));
}

bool MobileAdsManager::IsInterstitialReady() const {
    return IsCanRequestAds() && interstitial && interstitial->can_show();
}

bool MobileAdsManager::IsRewardedAdReady() const {
    return IsCanRequestAds() && rewardedAd && rewardedAd->can_show();
}

bool MobileAdsManager::IsVideoAdReady() const {
    return IsCanRequestAds() && IsVideoLoaded;
}

bool MobileAdsManager::IsRewardedVideoReady() const {
    return IsCanRequestAds() && IsRewardedVideoLoaded;
}

// True when either network has a rewarded ad: the first is asked through can_show, the video
// network through its loaded flag.
bool MobileAdsManager::IsCanShowReward() const {
    return IsRewardedAdReady() || (IsCanRequestAds() && IsRewardedVideoLoaded);
}

float MobileAdsManager::now() const {
    return static_cast<float>(world().time().time);
}

// --- banners ---

void MobileAdsManager::ShowBannerAds(ScreenAnchor anchor) {
    // On a blocked date the wish is not recorded either.
    if (!IsCanRequestAds()) return;
    if (anchor == ScreenAnchor::UpperCenter) {
        IsUpperBanner = true;
        if (bannerViewTop)
            bannerViewTop->show();
        else
            RequestBannerTop();
    } else if (anchor == ScreenAnchor::LowerCenter) {
        IsLowerBanner = true;
        if (bannerViewDown)
            bannerViewDown->show();
        else
            RequestBannerDown();
    }
}

// Views are hidden but kept, so a later show needs no new request; a load still under way sees the
// cleared flag and stays hidden.
void MobileAdsManager::HideBannerAds() {
    if (IsUpperBanner) {
        IsUpperBanner = false;
        if (bannerViewTop) bannerViewTop->hide();
    }
    if (IsLowerBanner) {
        IsLowerBanner = false;
        if (bannerViewDown) bannerViewDown->hide();
    }
}

void MobileAdsManager::DestroyBanner() {
    IsUpperBanner = false;
    IsLowerBanner = false;
    // Loops over the members' addresses so that reset empties the members themselves; the next
    // ShowBannerAds then requests a new view.
    for (auto* view : {&bannerViewTop, &bannerViewDown}) {
        if (*view) (*view)->destroy();
        view->reset();
    }
}

void MobileAdsManager::RequestBannerTop() {
    RequestBanner(true);
}

void MobileAdsManager::RequestBannerDown() {
    RequestBanner(false);
}

void MobileAdsManager::RequestBanner(bool top) {
    if (!IsCanRequestAds() || !AdsInitComplete || !ads_) return;
    engine::Log::info(top ? "RequestBannerTop" : "RequestBannerDown");
    // A reference to the member, so the new view replaces the old one, which is destroyed first.
    auto& view = top ? bannerViewTop : bannerViewDown;
    if (view) view->destroy();
    view = ads_->create_banner(
        BannerId, ads_->current_orientation_anchored_adaptive_size(platform::AdSize::kFullWidth),
        top ? platform::BannerPosition::Top : platform::BannerPosition::Bottom);
    // Looks the view up again through the manager instead of capturing it, which would make the
    // view own itself; null means DestroyBanner ran meanwhile.
    view->on_loaded = guarded([top](MobileAdsManager& self) {
        auto& loaded = top ? self.bannerViewTop : self.bannerViewDown;
        if (!loaded) return;
        if (top ? self.IsUpperBanner : self.IsLowerBanner)
            loaded->show();
        else
            loaded->hide();
        // Only the top banner sets the layout's banner height, and only the first real one.
        if (top && !PlayerPrefsKey::of(self.world()).AlreadySetBanner)
            PlayerPrefsKey::UpdateBannerHeight(self.world(), loaded->height_in_pixels());
        engine::Log::info(top ? "HandleAdLoaded Top event received"
                              : "HandleAdLoaded Down event received");
    });
    // Uses no manager state, so it needs no guard.
    view->on_load_failed = [](const platform::AdError& error) {
        engine::Log::warning("Banner ad failed to load with error: " + error.message);
    };
    // Loading comes last, after both callbacks are in place to receive its result.
    view->load(CreateAdRequest());
}

// --- scenes and panels ---

void MobileAdsManager::LoadScene(const std::string& name, bool in_background) {
    auto& scenes = world().service<engine::SceneManager>();
    if (in_background)
        scenes.load_async(name);
    else
        scenes.load(name);
}

void MobileAdsManager::HideCurrentPanel() {
    if (auto* panel = CurrentPanel.get()) panel->set_active(false);
}

}  // namespace game
