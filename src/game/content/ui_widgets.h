// Building blocks for the scenes' interface, assembled in code: rectangles placed by anchors
// (fractions of the parent) or by a size and position in canvas units of the 1080 x 1920
// reference screen, plain or rounded boxes, labels, and buttons bound to an operation by name.
// Main thread, while a scene is built.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/color.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::ui {

namespace colors {
inline constexpr engine::Color kPanel{0.12f, 0.16f, 0.22f, 0.96f};
inline constexpr engine::Color kBox{0.2f, 0.26f, 0.34f, 1};
inline constexpr engine::Color kShade{0, 0, 0, 0.55f};
inline constexpr engine::Color kGreen{0.25f, 0.6f, 0.3f, 1};
inline constexpr engine::Color kOrange{0.9f, 0.52f, 0.15f, 1};
inline constexpr engine::Color kBlue{0.2f, 0.45f, 0.8f, 1};
inline constexpr engine::Color kRed{0.75f, 0.25f, 0.22f, 1};
inline constexpr engine::Color kGold{1, 0.84f, 0.25f, 1};
inline constexpr engine::Color kGrey{0.45f, 0.48f, 0.52f, 1};
}  // namespace colors

// An object with a rectangle spanning `min`..`max` of its parent (fractions).
engine::SceneObject& area(engine::SceneObject& parent, const std::string& name, engine::Vec2 min,
                          engine::Vec2 max);
// An object of `size` canvas units whose centre sits at `position` from the anchor `anchor`.
engine::SceneObject& placed(engine::SceneObject& parent, const std::string& name,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A rounded box on `o`; with `catches_taps` it hides what lies behind it from taps.
void box(engine::SceneObject& o, engine::Color color, bool catches_taps = true);
// A label filling `o`'s rectangle (not catching taps).
engine::Text& label_on(engine::SceneObject& o, const std::string& text, float size,
                       engine::Color color = engine::Color::white(),
                       engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// A child label named `name` spanning `min`..`max` of `parent`.
engine::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::Vec2 min = {0, 0}, engine::Vec2 max = {1, 1},
                    engine::Color color = engine::Color::white());
// A rounded button box on `o` whose click calls `operation` of `target`.
void button_on(engine::SceneObject& o, engine::Component& target, const std::string& operation,
               engine::Color color);
// A child button named `name` spanning `min`..`max` with a caption.
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, engine::Vec2 min,
                            engine::Vec2 max, engine::Component& target,
                            const std::string& operation, const std::string& caption,
                            engine::Color color, float font = 48);

}  // namespace game::ui
