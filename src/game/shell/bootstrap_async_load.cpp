/*
 * Loads the map scene in the background behind a progress bar, then lets it activate. LoadAsync
 * sets _fillTarget from the load's progress, update() moves the bar towards it every frame, and
 * LoadAsync waits for the bar to arrive before it allows the scene on. On the way update() asks
 * for one interstitial advert.
 */
#include "game/shell/bootstrap_async_load.h"

#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/content/map_scene.h"

namespace game {
namespace {

constexpr float kHeldProgress = 0.9f;  // a background load waits here until allowed on
constexpr float kAdvertAt = 0.2f;

}  // namespace

float BootstrapAsyncLoad::Approach(float from, float to, float amount) {
    if (from < to) return from + amount < to ? from + amount : to;
    return from - amount > to ? from - amount : to;
}

void BootstrapAsyncLoad::start() {
    // Both hosts already run at the 60 frames a second the bar is timed for.
    start_routine(LoadAsync());
}

engine::Routine BootstrapAsyncLoad::LoadAsync() {
    if (engine::Image* bar = progressbar.get()) bar->set_fill_amount(0);
    _asyncOperation =
        world().service<engine::SceneManager>().load_async(std::string(kMapSceneName));
    // Without this hold the map could take over before the bar is full.
    _asyncOperation->allow_scene_activation = false;
    while (!_asyncOperation->failed() && _asyncOperation->progress() < kHeldProgress) {
        _fillTarget = _asyncOperation->progress();
        co_await engine::NextFrame{};
    }
    _fillTarget = 1;
    co_await engine::WaitUntil{[this] {
        const engine::Image* bar = progressbar.get();
        return !bar || bar->fill_amount() == _fillTarget;
    }};
    _asyncOperation->allow_scene_activation = true;
}

void BootstrapAsyncLoad::update() {
    engine::Image* bar = progressbar.get();
    if (!bar) return;
    bar->set_fill_amount(
        Approach(bar->fill_amount(), _fillTarget, ProgressBarSpeed * world().time().delta_time));
    MobileAdsManager* ads = MobileAdsManager::Instance(world());
    // An advert that isn't ready when the bar reaches 0.2 is tried again on later frames;
    // IsShowAds stops a second one.
    if (bar->fill_amount() >= kAdvertAt && !IsShowAds && ads && ads->IsInterstitialReady()) {
        IsShowAds = true;
        ads->ShowInterstitialAds("");
    }
}

}  // namespace game
