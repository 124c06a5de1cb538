// Building blocks of the local test ad network's interface: an overlay canvas that survives scene
// loads, a panel under it and labels. Engine UI-model objects, drawn by the client like any other
// interface. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/render/color.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace platform {

// The headline every test ad carries, so nobody takes it for a real advert.
inline constexpr std::string_view kTestAdHeadline = "Test ad — Dinoroam test ad network";

// A root canvas drawn over the game's own (`sort_order` above theirs), kept across scene loads.
engine::SceneObject& make_overlay_canvas(engine::World& world, std::string name, int sort_order);

// An object with a rectangle at `anchor_min`..`anchor_max` of its parent, `size` beyond that span,
// and a picture of `color` (a raycast target: it swallows the taps on it).
engine::Image& add_panel(engine::SceneObject& parent, std::string name, engine::Vec2 anchor_min,
                         engine::Vec2 anchor_max, engine::Vec2 size, engine::Vec2 position,
                         engine::Color color);

// A label stretched over `parent`'s rectangle at a vertical band (`bottom`..`top` as fractions).
engine::Text& add_label(engine::SceneObject& parent, std::string name, std::string text,
                        float font_size, float bottom = 0, float top = 1);

}  // namespace platform
