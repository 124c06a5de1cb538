#include "game/shell/ui_position.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/state/player_prefs_key.h"

namespace game {

namespace {
// The screen in pixels and the safe-area height (used in both orientations).
struct Metrics {
    float W, H, S;
};
Metrics metrics(engine::World& world) {
    return {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height),
            PlayerPrefsKey::of(world).SafeArea.height};
}
}  // namespace

void UIPosition::start() {
    ForceUpdate();
}

void UIPosition::update() {
    // Without IsUpdate the tick switches itself off; ForceUpdate still reaches the component.
    if (!IsUpdate) {
        set_enabled(false);
        return;
    }
    ForceUpdate();
}

void UIPosition::ForceUpdate() {
    if (CurrentUIType == UIType::ToolkitUI)
        SetToolkitUI();
    else
        SetUGUI();
}

// All arithmetic in floats, in the order written, so the positions match the phone's to the bit.
void UIPosition::SetToolkitUI() {
    auto* container = ContainerToolkitUI.get();
    if (!container) return;
    const auto [W, H, S] = metrics(world());
    const float a = H / (W / UIWidth);  // the screen height in layout units
    const float u = (H - S) / H;        // the share of the height outside the safe area
    float y = (a - a * u * 2) * 0.5f + Offset.y;
    if (IsBannerAdapt) y -= PlayerPrefsKey::of(world()).BannerHeight;
    container->transform().set_local_position({Offset.x, y, Offset.z});
}

void UIPosition::SetUGUI() {
    auto* container = ContainerUGUI.get();
    if (!container) return;
    const auto [W, H, S] = metrics(world());
    const engine::Vec2 lo = container->anchor_min;
    const engine::Vec2 hi = container->anchor_max;
    float x = 0;
    float y = 0;
    if (W <= H) {
        const float a = H / (W / UIWidth);
        const float u = (H - S) / H;
        if (lo.x == 0 && hi.x == 0)
            x = Offset.x - UIWidth * 0.5f;
        else if ((lo.x == 0 && hi.x == 1) || lo.x == 0.5f)
            x = Offset.x;
        else if (lo.x == 1)
            x = UIWidth * 0.5f + Offset.x;
        if (lo.y == 0 && hi.y == 0)
            y = Offset.y - a * 0.5f;
        else
            y = (a - a * u * 2) * 0.5f + Offset.y;
    } else {
        const float L = W / (H / UILandscapeHeight);  // the screen width in layout units
        const float v = (W - S) / W;
        if (lo.x == 0)
            x = Offset.x + L * v - L * 0.5f;
        else if (lo.x == 0.5f)
            x = L * v + Offset.x;
        else if (lo.x == 1)
            x = L * 0.5f + Offset.x - L * v;
        if (lo.y == 0 && hi.y == 0)
            y = Offset.y - UILandscapeHeight * 0.5f;
        else if ((lo.y == 0 && hi.y == 1) || lo.y == 0.5f)
            y = Offset.y;
        else if (lo.y == 1)
            y = UILandscapeHeight * 0.5f + Offset.y;
    }
    SetVec = {x, y, Offset.z};
    // Interface rectangles are flat: x and y place it, z stays with SetVec.
    container->set_local_position({SetVec.x, SetVec.y});
}

}  // namespace game
