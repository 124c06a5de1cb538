// UISplash: the first scene's component. When created it records the screen's safe area; when
// it starts it stores a first estimate of the top banner's height and asks for the location
// permission; once that is answered it asks for the camera permission in its next tick, and
// once that is answered it loads "LodingScene" in its next tick. Whatever the answers, the
// game goes on. Permission answers arrive between frames and only set the two flags; all other
// work happens in the tick. While a question is out, the prompt panel (scene data) shows it.
// Main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr std::string_view kLoadingSceneName = "LodingScene";

class UISplash : public engine::Component {
  public:
    bool canRequestCamera = false;  // the location step is done; the camera step is due
    bool canLoadScene = false;      // the camera step is done; the loading scene is due

    engine::Ref<engine::SceneObject> promptPanel;  // the system's question, while one is out
    engine::Ref<engine::Text> promptText;

    void RequestPermissionLocation();
    void RequestPermissionCamera();

    // The banner-height estimate in layout units of a 480-unit-wide screen.
    static float EstimateBannerHeight(float width, float height, float dpi);

    void awake() override;
    void start() override;
    void update() override;

  private:
    // Asks for `permission` unless it is granted already; `done` is set either way.
    void Request(const std::string& permission, bool UISplash::*done);
    void ShowPrompt();
};

}  // namespace game
