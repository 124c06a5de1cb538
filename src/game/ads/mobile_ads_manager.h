// MobileAdsManager: the one owner of the game's adverts, for the whole run (it survives scene
// loads; a second one destroys itself). It drives both ad SDKs of the AdSdks service side by
// side: the banner/interstitial/rewarded network (a top or bottom banner, interstitials, rewarded
// ads) and the video network (the "video" and "rewardedVideo" placements). It preloads one ad of
// each kind, shows the banner while the map is up, shows a paced full-screen ad when a panel
// closes, offers scene-change ads, and runs rewarded ads for the map screen's reward buttons.
// On 24 and 25 July 2019 (local date) nothing is requested or shown.
//
// Main thread. The SDKs answer between ticks; the close notifications `InterstitialClosed` and
// `RewardAdClosed` are raised from this component's next tick, never inside an SDK callback.
// Every failure is only logged. Its code lives in three files:
//   mobile_ads_manager.cpp              creation, initialization, banners, readiness, ticks
//   mobile_ads_manager_full_screen.cpp  interstitial and rewarded loads and shows, pacing,
//                                       panel-close and scene-change ads
//   mobile_ads_manager_video.cpp        the video network's listeners and placements
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/registered.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/video_ad_network.h"

namespace engine {
class SceneObject;
}

namespace game {

// Where a banner is asked for: the engine's nine-point anchor; only the upper and lower centre
// have a banner.
using ScreenAnchor = engine::TextAlignment;

class MobileAdsManager : public engine::Component,
                         public platform::VideoInitListener,
                         public platform::VideoLoadListener,
                         public platform::VideoShowListener {
  public:
    using EventHandler = engine::HandleEvent;

    // The surviving manager of `world`; nothing once it is destroyed.
    static MobileAdsManager* Instance(engine::World& world) {
        return world.run_state<engine::Registered<MobileAdsManager>>().ref.get();
    }

    std::shared_ptr<platform::BannerView> bannerViewTop;
    std::shared_ptr<platform::BannerView> bannerViewDown;
    std::shared_ptr<platform::InterstitialAd> interstitial;  // the last one loaded
    std::shared_ptr<platform::RewardedAd> rewardedAd;        // the last one loaded

    // Set on the scene object (from the settings) before it becomes active.
    std::string BannerId;       // ad unit of both banners
    std::string InterstitalId;  // ad unit of interstitials
    std::string RewardAdId;     // ad unit of rewarded ads
    std::string GameId;         // the video network's game identifier
    std::string TestDeviceId;   // the one device registered for test ads

    EventHandler InterstitialClosed;  // one tick after an interstitial closes
    EventHandler RewardAdClosed;      // one tick after a rewarded ad closes

    std::string NextSceneName;  // scene to load after a scene-change ad; "" for none
    bool AdsInitComplete = false;
    float beforeTime = 0;                // game time of the last interstitial request
    bool IsInterstitialLoading = false;  // a request in flight, or its ad held unshown
    float beforeRewardAdTime = 0;
    bool IsRewardAdLoading = false;
    bool IsRewardFinished = false;  // the rewarded ad now (or last) shown granted its reward
    bool IsVideoLoaded = false;
    bool IsRewardedVideoLoaded = false;
    std::string VideoPlacement = "video";
    std::string RewardedVideoPlacement = "rewardedVideo";
    engine::Ref<engine::SceneObject> CurrentPanel;  // hidden when its panel-close ad ends
    bool IsUpperBanner = false;                     // the top banner is wanted on screen
    bool IsLowerBanner = false;
    bool IsInterstitialClosed = false;  // InterstitialClosed is due
    bool IsRewardAdClosed = false;      // RewardAdClosed is due
    bool SceneVideo = false;            // the video now showing was started for a scene change
    bool PanelVideo = false;            // the video now showing was started for a panel close

    static constexpr float kBusySeconds = 600;  // a busy full-screen request clears after this

    // --- queries ---
    bool IsCanRequestAds() const;  // false on 24 and 25 July 2019, local date
    bool IsInterstitialReady() const;
    bool IsRewardedAdReady() const;
    bool IsVideoAdReady() const;
    bool IsRewardedVideoReady() const;
    bool IsCanShowReward() const;

    // --- banners ---
    void ShowBannerAds(ScreenAnchor anchor);
    void HideBannerAds();
    void DestroyBanner();

    // --- full-screen ads ---
    void ShowInterstitialAds(const std::string& nextScene);  // a scene-change ad
    void ShowSpecialVideo(const std::string& nextScene);
    void ShowInterstitial();
    void ShowPanelAds(engine::SceneObject* panel);  // hides `panel` now or when its ad ends
    void ShowRewardedAd();
    void ReloadVideoAds(const std::string& placementId);
    void ShowVideoRewardedAd();
    void ShowVideoNonRewardedAd();

    // --- loaders ---
    void RequestBannerTop();
    void RequestBannerDown();
    void RequestInterstitial();
    void RequestRewardedAd();
    void InitVideoAds();
    void LoadVideoRewardedAd();
    void LoadVideoNonRewardedAd();
    platform::AdRequest CreateAdRequest() const { return {}; }

    // --- the video network's listener calls ---
    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::VideoInitError error,
                                const std::string& message) override;
    void OnVideoAdLoaded(const std::string& placementId) override;
    void OnVideoAdFailedToLoad(const std::string& placementId, platform::VideoLoadError error,
                               const std::string& message) override;
    void OnVideoShowFailure(const std::string& placementId, platform::VideoShowError error,
                            const std::string& message) override;
    void OnVideoShowStart(const std::string& placementId) override;
    void OnVideoShowClick(const std::string& placementId) override;
    void OnVideoShowComplete(const std::string& placementId,
                             platform::VideoCompletionState completionState) override;

    void awake() override;
    void update() override;  // the deferred close notifications

  private:
    // A callback for an SDK that does nothing once this manager is gone.
    template <typename Step>
    auto guarded(Step step) {
        engine::Ref<MobileAdsManager> self(this);
        return [self, step](auto&&... args) {
            if (auto* manager = self.get()) step(*manager, args...);
        };
    }
    float now() const;
    // The busy rule: while `loading` is set a request is refused (logging `busy_line`), until
    // kBusySeconds have passed since `requested_at`.
    bool StillBusy(bool& loading, float requested_at, const char* busy_line);
    void HandleInitCompleteAction(const platform::AdInitializationStatus* status);
    void RequestBanner(bool top);
    void RegisterEventHandlers(platform::InterstitialAd& ad);
    void RegisterEventHandlers(platform::RewardedAd& ad);
    void InterstitialEnded();
    void RewardedAdEnded();
    void ShowVideo(const std::string& placementId);
    void AfterVideoShow(const std::string& placementId);
    void LoadScene(const std::string& name, bool in_background);
    void HideCurrentPanel();

    std::shared_ptr<platform::AdNetwork> ads_;
    std::shared_ptr<platform::VideoAdNetwork> video_;
};

// Subscribes `handler` to `event` for one raise: it unsubscribes itself before it runs.
void subscribe_once(engine::HandleEvent& event, std::function<void()> handler);

}  // namespace game
