// BootstrapAsyncLoad: the loading scene's component. It loads "MapScene" in the background with
// its activation held back, moves the progress bar towards the load's progress (up to 0.9, then
// to full) at `ProgressBarSpeed` fill units a second, offers one interstitial advert once the bar
// reaches 20 %, and lets the map scene replace the loading scene when the bar is full. The
// advert does not hold the map back. Main thread: the load routine resumes once a frame.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene/scene_load.h"
#include "engine/ui/image.h"

namespace game {

class BootstrapAsyncLoad : public engine::Component {
  public:
    engine::Ref<engine::Image> progressbar;  // a filled image, 0 to 1
    float ProgressBarSpeed = 2;              // fill units a second
    bool IsShowAds = false;                  // the loading-screen interstitial was offered

    // Moves `from` towards `to` by `amount`, never past it.
    static float Approach(float from, float to, float amount);

    float fill_target() const { return _fillTarget; }

    void start() override;
    void update() override;

  private:
    engine::Routine LoadAsync();

    std::shared_ptr<engine::SceneLoad> _asyncOperation;
    float _fillTarget = 0;
};

}  // namespace game
