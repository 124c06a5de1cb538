/*
 * Runs the video ads from network start-up to the end of a show, with the manager itself as
 * listener for each stage. A successful start loads both placements, and the load callbacks set
 * the flags that say a video is ready. A show ends in either the failure or the completion
 * callback, and both lead to AfterVideoShow, which reloads the placement and finishes the waiting
 * scene change or panel close.
 */
#include "engine/log.h"
#include "game/ads/mobile_ads_manager.h"

namespace game {

void MobileAdsManager::InitVideoAds() {
    if (!IsCanRequestAds()) return;
    if (!video_) {
        engine::Log::warning("Ads: no video network is installed; no video ads this run");
        return;
    }
    // The metadata goes in before initialize, so the network already has it when it starts.
    video_->set_metadata("privacy", "mode", "app");
    if (!video_->is_initialized())
        video_->initialize(GameId, false,
                           platform::listener_of<platform::VideoInitListener>(*this));
}

void MobileAdsManager::OnInitializationComplete() {
    engine::Log::info("Init Success");
    LoadVideoRewardedAd();
    LoadVideoNonRewardedAd();
}

// No load is started after a failed start, so the ready flags are not set from here.
void MobileAdsManager::OnInitializationFailed(platform::VideoInitError error,
                                              const std::string& message) {
    engine::Log::warning("Init Failed: [" + std::string(platform::to_string(error)) +
                         "]: " + message);
}

void MobileAdsManager::LoadVideoRewardedAd() {
    if (!video_) return;
    engine::Log::info("LoadRewardedAd");
    video_->load(RewardedVideoPlacement, platform::listener_of<platform::VideoLoadListener>(*this));
}

void MobileAdsManager::LoadVideoNonRewardedAd() {
    if (!video_) return;
    engine::Log::info("LoadNonRewardedAd");
    video_->load(VideoPlacement, platform::listener_of<platform::VideoLoadListener>(*this));
}

// The placement id decides which flag is set; an id that matches neither is just logged.
void MobileAdsManager::OnVideoAdLoaded(const std::string& placementId) {
    engine::Log::info("Load Success: " + placementId);
    if (placementId == VideoPlacement) IsVideoLoaded = true;
    if (placementId == RewardedVideoPlacement) IsRewardedVideoLoaded = true;
}

// Leaves the ready flags alone and does not retry, so a flag that ReloadVideoAds cleared stays
// false after a failed reload.
void MobileAdsManager::OnVideoAdFailedToLoad(const std::string& placementId,
                                             platform::VideoLoadError error,
                                             const std::string& message) {
    engine::Log::warning("Load Failed: [" + std::string(platform::to_string(error)) + ":" +
                         placementId + "] " + message);
}

// The shown video is used up, so its flag drops until OnVideoAdLoaded sets it again. Clearing
// comes before the load, or a callback that ran at once would have its flag wiped.
void MobileAdsManager::ReloadVideoAds(const std::string& placementId) {
    if (placementId == VideoPlacement) {
        IsVideoLoaded = false;
        LoadVideoNonRewardedAd();
    } else if (placementId == RewardedVideoPlacement) {
        IsRewardedVideoLoaded = false;
        LoadVideoRewardedAd();
    }
}

// Does not check the ready flag; ShowPanelAds and ShowSpecialVideo test IsVideoLoaded before they
// come here.
void MobileAdsManager::ShowVideo(const std::string& placementId) {
    if (video_)
        video_->show(placementId, platform::listener_of<platform::VideoShowListener>(*this));
}

void MobileAdsManager::ShowVideoRewardedAd() {
    ShowVideo(RewardedVideoPlacement);
}

void MobileAdsManager::ShowVideoNonRewardedAd() {
    ShowVideo(VideoPlacement);
}

void MobileAdsManager::OnVideoShowStart(const std::string& placementId) {
    engine::Log::info("OnVideoShowStart: " + placementId);
}

void MobileAdsManager::OnVideoShowClick(const std::string& placementId) {
    engine::Log::info("OnVideoShowClick: " + placementId);
}

void MobileAdsManager::OnVideoShowFailure(const std::string& placementId,
                                          platform::VideoShowError error,
                                          const std::string& message) {
    engine::Log::warning("OnVideoShowFailure: [" + std::string(platform::to_string(error)) + "] " +
                         message);
    // A failed show must still finish the waiting work, or the player would be left without the
    // scene change or panel close.
    AfterVideoShow(placementId);
}

// The completion state goes to the log and nowhere else, so the follow-up is the same whatever it
// says.
void MobileAdsManager::OnVideoShowComplete(const std::string& placementId,
                                           platform::VideoCompletionState completionState) {
    engine::Log::info("OnVideoShowComplete: [" + std::string(platform::to_string(completionState)) +
                      "] " + placementId);
    AfterVideoShow(placementId);
}

// A finished (or failed) show of this manager's own: reload, then finish its scene change or
// its panel close.
void MobileAdsManager::AfterVideoShow(const std::string& placementId) {
    ReloadVideoAds(placementId);
    if (SceneVideo && !NextSceneName.empty()) LoadScene(NextSceneName, false);
    if (PanelVideo) HideCurrentPanel();
    // Both marks are cleared so that a later show started by ShowVideoNonRewardedAd does not
    // repeat this scene load or panel close.
    SceneVideo = false;
    PanelVideo = false;
}

}  // namespace game
