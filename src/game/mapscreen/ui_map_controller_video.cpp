/*
 * Pays the map screen's rewards and runs the videos that earn them. A button records in
 * IsClickGetCoin whether coins or an item were asked for, then starts an advert; the outcome comes
 * back later through OnVideoShowComplete from the video network, or through CoinAdsCall when the
 * other network's advert closes. Each payout changes the game data first and refreshes the label
 * from it afterwards. Badges are taken down by a delayed call to HideAdsRes, found by its bound
 * name.
 */
#include <string>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/state/game_data_manager.h"
#include "platform/ads/ad_sdks.h"

namespace game {

namespace {
constexpr int kVideoCoins = 10;
constexpr int kSupplyBalls = 3;
constexpr int kSupplyCoins = 5;
constexpr int kItemVideoAmount = 2;
constexpr double kVideoBadgeSeconds = 3;
constexpr double kSupplyBadgeSeconds = 2;
}  // namespace

void UIMapController::bind_video_operations() {
    bind("WatchVideo", [this] { WatchVideo(); });
    bind("WatchVideoForProps", [this] { WatchVideoForProps(); });
    bind("VideoRewardEnd", [this] { VideoRewardEnd(); });
    bind("GiveBallReward", [this] { GiveBallReward(); });
    bind("HideAdsRes", [this] { HideAdsRes(); });
}

void UIMapController::emit_reward(std::string_view what, int amount) {
    engine::EventLog::emit_to(world(), "reward", {{"what", what}, {"amount", amount}});
}

// Call it after the coins are added, since the label is written from the current total. The badge
// stays up until HideAdsRes, which the caller schedules.
void UIMapController::show_coin_badge(int amount) {
    if (GameDataManager* data = store())
        set_text(CoinNumberLabel, std::to_string(data->User_coin()));
    set_text(CoinsNumber, "+ " + std::to_string(amount));
    set_shown(CoinAdsRes, true);
}

void UIMapController::HideAdsRes() {
    if (is_shown(CoinAdsRes)) set_shown(CoinAdsRes, false);
    if (is_shown(BallAdsRes)) set_shown(BallAdsRes, false);
}

// --- the supply point's reward ---

void UIMapController::GiveBallReward() {
    GameDataManager* data = store();
    if (!data) return;
    // The draw gives 0, 1 or 2, so two visits in three on average pay 3 balls and one pays 5
    // coins.
    if (world().random().range(0, 3) != 0) {
        data->addDinoBall(kSupplyBalls);
        InitBallData();
        set_shown(BallAdsRes, true);
        emit_reward("balls", kSupplyBalls);
    } else {
        data->addCoin(kSupplyCoins);
        show_coin_badge(kSupplyCoins);
        emit_reward("coins", kSupplyCoins);
    }
    PlayAudio(GiveReward);
    invoke("HideAdsRes", kSupplyBadgeSeconds);
}

// --- rewarded videos ---

// The video network's "rewardedVideo", with this screen as its show listener.
void UIMapController::ShowRewardedVideo() {
    auto* sdks = world().find_service<platform::AdSdks>();
    if (!sdks || !sdks->video) return;
    // Set before the show call, because OnVideoShowComplete pays nothing unless this flag marks
    // the video as this screen's.
    VideoAds = true;
    // ads() is used without a null test here; both callers have checked the manager before they
    // get this far.
    sdks->video->show(ads()->RewardedVideoPlacement,
                      platform::listener_of<platform::VideoShowListener>(*this));
}

void UIMapController::WatchVideo() {
    PlayAudio(ButtonClickAudio);
    // Has to be set before an advert starts: OnVideoShowComplete reads it to choose between coins
    // and the item reward.
    if (GameDataManager* data = store()) data->IsClickGetCoin = true;
    MobileAdsManager* manager = ads();
    const bool video_ready =
        manager && manager->IsCanRequestAds() && manager->IsRewardedVideoLoaded;
    // The draw comes first, whatever is ready, so both networks get their share.
    if (world().random().range(0, 2) == 0 && video_ready) {
        ShowRewardedVideo();
        return;
    }
    // Reached when the draw was 1 or no video is ready. With both networks ready, a draw of 0
    // shows the video and a draw of 1 shows this advert.
    if (manager && manager->IsRewardedAdReady()) {
        // The handler is attached before the advert is shown and holds a Ref, so if the screen is
        // gone when the advert closes, the call is dropped.
        subscribe_once(manager->RewardAdClosed, [self = engine::Ref<UIMapController>(this)] {
            if (auto* screen = self.get()) screen->CoinAdsCall();
        });
        manager->ShowRewardedAd();
        return;
    }
    // The draw favoured the other network but it had nothing ready, so the video steps in. With
    // neither ready, the press ends with just the click sound.
    if (video_ready) ShowRewardedVideo();
}

// Item videos come from the video network alone; with no video loaded there is no fallback advert.
void UIMapController::WatchVideoForProps() {
    PlayAudio(ButtonClickAudio);
    if (GameDataManager* data = store()) data->IsClickGetCoin = false;
    MobileAdsManager* manager = ads();
    if (manager && manager->IsCanRequestAds() && manager->IsRewardedVideoLoaded)
        ShowRewardedVideo();
}

// Runs once per coin ad: the subscription removed itself before this call.
void UIMapController::CoinAdsCall() {
    MobileAdsManager* manager = ads();
    GameDataManager* data = store();
    // An advert closed without its reward finished pays nothing.
    if (!manager || !data || !manager->IsRewardFinished) return;
    data->addCoin(kVideoCoins);
    show_coin_badge(kVideoCoins);
    emit_reward("coins", kVideoCoins);
    invoke("HideAdsRes", kVideoBadgeSeconds);
    PlayAudio(GiveReward);
}

void UIMapController::OnVideoShowComplete(const std::string& placementId,
                                          platform::VideoCompletionState completionState) {
    // Reloading comes first and for every completion state, so a skipped video is replaced as
    // well.
    if (MobileAdsManager* manager = ads()) manager->ReloadVideoAds(placementId);
    switch (completionState) {
        case platform::VideoCompletionState::Completed:
            engine::Log::info("Rewarded video completed: " + placementId);
            // A video that was not started by this screen is logged but not paid here.
            if (VideoAds) {
                GameDataManager* data = store();
                // Missing game data also takes the else branch, where VideoRewardEnd returns
                // without paying.
                if (data && data->IsClickGetCoin) {
                    data->addCoin(kVideoCoins);
                    show_coin_badge(kVideoCoins);
                    emit_reward("coins", kVideoCoins);
                    invoke("HideAdsRes", kVideoBadgeSeconds);
                    PlayAudio(GiveReward);
                } else {
                    // A completed item video pays the item reward (its own sound and badge hide).
                    VideoRewardEnd();
                }
            }
            break;
        case platform::VideoCompletionState::Skipped:
            engine::Log::info("Rewarded video skipped: " + placementId);
            break;
        case platform::VideoCompletionState::Unknown:
            engine::Log::info("Rewarded video ended in an unknown state: " + placementId);
            break;
    }
    // Cleared after the switch, whatever the outcome, so a later video started elsewhere is not
    // paid by this screen.
    VideoAds = false;
}

void UIMapController::OnVideoShowFailure(const std::string& placementId,
                                         platform::VideoShowError error,
                                         const std::string& message) {
    engine::Log::warning("Rewarded video failed to show [" +
                         std::string(platform::to_string(error)) + "]: " + message);
    // Nothing is paid for a failed show; another video is requested for the same placement.
    if (MobileAdsManager* manager = ads()) manager->ReloadVideoAds(placementId);
}

void UIMapController::OnVideoShowStart(const std::string& placementId) {
    engine::Log::info("OnVideoShowStart: " + placementId);
}

void UIMapController::OnVideoShowClick(const std::string& placementId) {
    engine::Log::info("OnVideoShowClick: " + placementId);
}

// An even draw between 2 lures and 2 coins. Neither branch raises a badge: the new total on the
// label is what the player sees.
void UIMapController::VideoRewardEnd() {
    GameDataManager* data = store();
    if (!data) return;
    if (world().random().range(0, 2) == 1) {
        data->addLure(kItemVideoAmount);
        set_text(LureNumberLabel, std::to_string(data->User_LureCount()));
        emit_reward("lures", kItemVideoAmount);
    } else {
        data->addCoin(kItemVideoAmount);
        set_text(CoinNumberLabel, std::to_string(data->User_coin()));
        emit_reward("coins", kItemVideoAmount);
    }
    PlayAudio(GiveReward);
    // HideAdsRes passes over badges that are not showing, so the call is valid although none was
    // raised here.
    invoke("HideAdsRes", kVideoBadgeSeconds);
}

}  // namespace game
