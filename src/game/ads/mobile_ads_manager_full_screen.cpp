/*
 * Loads, shows and replaces the interstitial and rewarded ads, and chooses what plays when a panel
 * closes or the scene changes. A request sets a busy flag and starts a load; the load callback
 * stores the ad and hooks its events; the end of a show, good or failed, clears the flag and
 * requests the next ad. Panel closes try a video by a random draw, then the interstitial, then
 * hide the panel at once. Scene changes try the interstitial first, then the video, then load the
 * scene directly. NextSceneName, CurrentPanel, SceneVideo and PanelVideo carry the waiting work
 * across to the callback that finishes it.
 */
#include <sstream>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/state/game_data_manager.h"

namespace game {

namespace {

// The logging hooks every loaded full-screen ad gets; `ended` runs after its close (or a failed
// show, which ends the ad just the same).
void log_events(platform::FullScreenAd& ad, const std::string& kind, std::function<void()> ended) {
    ad.events.opened = [kind] { engine::Log::info(kind + " ad opening."); };
    ad.events.impression = [kind] { engine::Log::info(kind + " ad recorded an impression."); };
    ad.events.clicked = [kind] { engine::Log::info(kind + " ad recorded a click."); };
    ad.events.paid = [kind](const platform::AdValue& value) {
        std::ostringstream line;
        line << kind << " ad received a paid event."
             << " (currency: " << value.currency_code << ", value: " << value.value;
        engine::Log::info(line.str());
    };
    ad.events.closed = [kind, ended] {
        engine::Log::info(kind + " ad closed.");
        ended();
    };
    ad.events.failed_to_show = [kind, ended](const platform::AdError& error) {
        engine::Log::warning(kind + " ad failed to show with error: " + error.message);
        ended();
    };
}

// The pacing rule of the store; no store (the run is shutting down) means no ad.
bool pacing_allows(engine::World& world) {
    auto* store = GameDataManager::Instance(world);
    return store && store->CanShowAds();
}

}  // namespace

// Takes the flag by reference because an expired wait clears it here, which lets the caller go on
// and start a fresh load. With a limit of 600 s, a request made at 100 s still blocks at 699 s; at
// 700 s the flag drops and the result is false.
bool MobileAdsManager::StillBusy(bool& loading, float requested_at, const char* busy_line) {
    if (!loading) return false;
    if (now() - requested_at >= kBusySeconds) {
        loading = false;
        return false;
    }
    engine::Log::info(busy_line);
    return true;
}

// --- interstitials ---

void MobileAdsManager::RequestInterstitial() {
    if (!IsCanRequestAds() || !AdsInitComplete || !ads_) return;
    if (StillBusy(IsInterstitialLoading, beforeTime, "Interstitial Is Loading")) return;
    engine::Log::info("RequestInterstitial");
    // Flag and time are set before the load starts: the failure callback clears the flag, and
    // setting it afterwards would undo that if the callback ran at once.
    IsInterstitialLoading = true;
    beforeTime = now();
    // The held ad is given up before its successor arrives, so there is no interstitial to show
    // while the load runs.
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    ads_->load_interstitial(
        InterstitalId, CreateAdRequest(),
        guarded([](MobileAdsManager& self, std::shared_ptr<platform::InterstitialAd> ad,
                   const platform::AdError* error) {
            if (error || !ad) {
                engine::Log::warning(error ? "Interstitial ad failed to load with error: " +
                                                 error->message
                                           : std::string("Interstitial ad failed to load."));
                // Clearing the flag lets the next request go out without waiting for the time
                // limit.
                self.IsInterstitialLoading = false;
                return;
            }
            engine::Log::info("Interstitial ad loaded.");
            // The busy flag stays set while the loaded ad is held, so further requests are turned
            // away until the ad ends or the time limit passes; otherwise they would destroy it.
            self.interstitial = ad;
            self.RegisterEventHandlers(*ad);
        }));
}

void MobileAdsManager::RegisterEventHandlers(platform::InterstitialAd& ad) {
    log_events(ad, "Interstitial",
               guarded([](MobileAdsManager& self) { self.InterstitialEnded(); }));
}

// The flag must drop before the request, or StillBusy would refuse it. IsInterstitialClosed is set
// even when the request returns early.
void MobileAdsManager::InterstitialEnded() {
    IsInterstitialLoading = false;
    RequestInterstitial();
    IsInterstitialClosed = true;
}

// When no ad is ready this shows nothing now and requests one for a later call.
void MobileAdsManager::ShowInterstitial() {
    if (IsInterstitialReady())
        interstitial->show();
    else
        RequestInterstitial();
}

// --- rewarded ads ---

void MobileAdsManager::RequestRewardedAd() {
    if (!IsCanRequestAds() || !AdsInitComplete || !ads_) return;
    if (StillBusy(IsRewardAdLoading, beforeRewardAdTime, "RewardedAd Is Loading")) return;
    engine::Log::info("RequestRewardedAd");
    IsRewardAdLoading = true;
    beforeRewardAdTime = now();
    // The held rewarded ad stays until a new one replaces it.
    ads_->load_rewarded(RewardAdId, CreateAdRequest(),
                        guarded([](MobileAdsManager& self, std::shared_ptr<platform::RewardedAd> ad,
                                   const platform::AdError* error) {
                            if (error || !ad) {
                                // The busy flag stays: no new request for 600 s from the failed
                                // one.
                                engine::Log::warning(
                                    error
                                        ? "Rewarded ad failed to load with error: " + error->message
                                        : std::string("Rewarded ad failed to load."));
                                return;
                            }
                            engine::Log::info("Rewarded ad loaded.");
                            self.rewardedAd = ad;
                            self.RegisterEventHandlers(*ad);
                        }));
}

void MobileAdsManager::RegisterEventHandlers(platform::RewardedAd& ad) {
    log_events(ad, "Rewarded", guarded([](MobileAdsManager& self) { self.RewardedAdEnded(); }));
}

// Same order as InterstitialEnded: the flag drops first so that StillBusy lets the replacement
// load start.
void MobileAdsManager::RewardedAdEnded() {
    IsRewardAdLoading = false;
    RequestRewardedAd();
    IsRewardAdClosed = true;
}

void MobileAdsManager::ShowRewardedAd() {
    if (!IsRewardedAdReady()) {
        engine::Log::info("Rewarded ad is not ready yet");
        return;
    }
    // Reset before the show, so a true value afterwards comes from this show's reward callback; an
    // ad that ends without a reward leaves it false.
    IsRewardFinished = false;
    rewardedAd->show(guarded([](MobileAdsManager& self, const platform::Reward& reward) {
        std::ostringstream line;
        line << "Rewarded ad granted a reward: " << reward.amount;
        engine::Log::info(line.str());
        self.IsRewardFinished = true;
    }));
}

// --- panel-close and scene-change ads ---

void MobileAdsManager::ShowPanelAds(engine::SceneObject* panel) {
    // Kept in a member because the hide may run much later, from the callback that ends the ad.
    CurrentPanel = engine::Ref<engine::SceneObject>(panel);
    // The draw comes first, whatever the video's state, as on the phones.
    bool try_video = world().random().range(0, 3) == 0;
    // Pacing is asked last, so the store is consulted only once a video could be shown. If a
    // condition fails, control falls through to the interstitial.
    if (try_video && IsCanRequestAds() && IsVideoLoaded && pacing_allows(world())) {
        PanelVideo = true;
        ShowVideo(VideoPlacement);
        return;
    }
    if (IsInterstitialReady() && pacing_allows(world())) {
        // Subscribed before the show so that the close cannot be missed; the subscription lasts
        // for one close.
        subscribe_once(InterstitialClosed,
                       guarded([](MobileAdsManager& self) { self.HideCurrentPanel(); }));
        interstitial->show();
        return;
    }
    HideCurrentPanel();
}

void MobileAdsManager::ShowInterstitialAds(const std::string& nextScene) {
    // The close callback reads this member when it runs, not a copy taken now. An empty name means
    // that no scene is loaded.
    NextSceneName = nextScene;
    if (IsInterstitialReady()) {
        subscribe_once(InterstitialClosed, guarded([](MobileAdsManager& self) {
                           if (!self.NextSceneName.empty())
                               self.LoadScene(self.NextSceneName, true);
                       }));
        interstitial->show();
        return;
    }
    if (IsCanRequestAds()) {
        bool video_was_loaded = IsVideoLoaded;
        RequestInterstitial();
        if (video_was_loaded) {
            // ShowSpecialVideo takes over the scene load, so returning here keeps the scene from
            // being loaded a second time below.
            ShowSpecialVideo(nextScene);
            return;
        }
    } else {
        RequestInterstitial();  // does nothing on a blocked day
    }
    if (!NextSceneName.empty()) LoadScene(NextSceneName, true);
}

void MobileAdsManager::ShowSpecialVideo(const std::string& nextScene) {
    NextSceneName = nextScene;
    if (IsCanRequestAds() && IsVideoLoaded) {
        // Set before the show because AfterVideoShow reads it to know that a scene change is
        // waiting. Without a video the scene loads at once.
        SceneVideo = true;
        ShowVideo(VideoPlacement);
    } else if (!NextSceneName.empty()) {
        LoadScene(NextSceneName, false);
    }
}

}  // namespace game
