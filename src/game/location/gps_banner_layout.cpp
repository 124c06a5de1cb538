/*
 * Re-measures the banner on start and on every tick, writing to the rectangle only when the height
 * has changed.
 */
#include "game/location/gps_banner_layout.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/state/player_prefs_key.h"

namespace game {

float GpsBannerLayout::TopInset() const {
    const engine::Screen& screen = world().screen();
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    // Screen rectangles count from the bottom edge.
    const engine::Rect& safe = screen.safe_area;
    // With a 1920-pixel screen and a safe area ending at 1820 this is 100 pixels; at canvas scale
    // 0.5, without an advert, the inset is 200 units.
    const float above_safe = std::clamp(H - (safe.y + safe.height), 0.0f, H);
    const float advert =
        std::max(PlayerPrefsKey::of(world()).BannerHeight, 0.0f) * W / PlayerPrefsKey::kLayoutWidth;
    const auto* rect = object().get_component<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float scale = canvas ? canvas->scale_factor() : 1.0f;
    return (above_safe + advert) / (scale > 0 ? scale : 1.0f);
}

void GpsBannerLayout::Apply() {
    auto* rect = object().get_component<engine::RectTransform>();
    if (!rect) return;
    const float height = TopInset() + stripHeight;
    const float old = rect->size_delta.y;
    if (height == old) return;
    // Must be read before the height is overwritten: hidden means y equals the old height exactly.
    const bool hidden = rect->anchored_position.y == old;
    rect->size_delta.y = height;
    if (hidden) rect->anchored_position.y = height;
}

}  // namespace game
