/*
 * Keeps one set of interface flags per world, converts a banner's pixel height to layout units,
 * and answers whether the pointer is over the interface.
 */
#include "game/state/player_prefs_key.h"

#include "engine/ui/ui_service.h"
#include "engine/world.h"
#include "game/shell/ui_position.h"

namespace game {

namespace {
constexpr double kSwallowAfterCloseSeconds = 0.5;
}  // namespace

PlayerPrefsKey& PlayerPrefsKey::of(engine::World& world) {
    return world.run_state<PlayerPrefsKey>();
}

void PlayerPrefsKey::UpdateBannerHeight(engine::World& world, float heightInPixel) {
    if (heightInPixel == 0) return;
    PlayerPrefsKey& flags = of(world);
    flags.AlreadySetBanner = true;
    const float W = static_cast<float>(world.screen().width);
    const float H = static_cast<float>(world.screen().height);
    // H cancels out, so only the width matters: a 150-pixel banner on a 1080-pixel-wide screen
    // becomes about 66.7 units.
    flags.BannerHeight = (H / (W / kLayoutWidth)) * heightInPixel / H;  // equal to h × 480 ÷ W
    for (UIPosition* position : world.find_objects_of_type<UIPosition>()) position->ForceUpdate();
}

bool PlayerPrefsKey::IsMouseOverUGUI(engine::World& world) {
    // MoreCloseTime starts at 0, so run times up to 0.5 also count as just closed, before any
    // window has been shown.
    if (world.time().time - of(world).MoreCloseTime <= kSwallowAfterCloseSeconds) return true;
    const engine::Input& input = world.input();
    if (input.touch_count() == 0) return false;
    return input.pointer_over_ui(input.touch(0).position);
}

bool PlayerPrefsKey::IsMouseOverUI(engine::World& world) {
    auto* ui = world.find_service<engine::UiService>();
    // Without an interface service the answer is false.
    return ui && !ui->hit_test(world.input().mouse_position()).empty();
}

}  // namespace game
