// UIPosition: places one interface container relative to the screen's safe area, for either of
// the game's two interface systems: a plain scene object laid out from the screen's centre in
// layout units of a `UIWidth`-wide screen (ToolkitUI, which can also move down by the top
// banner's height), or an anchored rectangle placed by its anchors, portrait or landscape (UGUI).
// Applied once when it starts, every frame while `IsUpdate`, and on `ForceUpdate` (the banner
// height hand-off calls it on all of them). Main thread, tick phase.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace game {

enum class UIType { ToolkitUI = 0, UGUI = 1 };

class UIPosition : public engine::Component {
  public:
    UIType CurrentUIType = UIType::ToolkitUI;
    float UIWidth = 480;            // portrait layout width, layout units
    float UILandscapeHeight = 480;  // landscape layout height, layout units
    engine::Vec3 Offset{0, 0, 0};
    engine::Ref<engine::SceneObject> ContainerToolkitUI;
    engine::Ref<engine::RectTransform> ContainerUGUI;
    bool IsBannerAdapt = false;    // ToolkitUI only: also move down by the banner height
    bool IsUpdate = false;         // re-apply every frame
    engine::Vec3 SetVec{0, 0, 0};  // the last position given to the UGUI container

    void ForceUpdate();  // applies the rule of CurrentUIType now
    void SetToolkitUI();
    void SetUGUI();

    void start() override;
    void update() override;
};

}  // namespace game
