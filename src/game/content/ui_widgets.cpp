/*
 * Small builders for screens made in code. Two of them create a child object with a rectangle, one
 * stretching with its parent and one of fixed size; others add a background, text or a click
 * handler to an object that already exists. The label and button builders chain these steps, so a
 * complete button takes one call.
 */
#include "game/content/ui_widgets.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace game::ui {

engine::SceneObject& area(engine::SceneObject& parent, const std::string& name, engine::Vec2 min,
                          engine::Vec2 max) {
    auto& o = parent.world().create_object(name, &parent);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = min;
    rect.anchor_max = max;
    // With no extra size the rectangle is exactly the span between its anchors: x from 0 to 0.5
    // covers half the parent's width at any screen size.
    rect.size_delta = {0, 0};
    return o;
}

engine::SceneObject& placed(engine::SceneObject& parent, const std::string& name,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& o = parent.world().create_object(name, &parent);
    auto& rect = o.add_component<engine::RectTransform>();
    // Both anchors share one point, so the rectangle keeps `size` when the parent is resized and
    // only its place follows.
    rect.anchor_min = anchor;
    rect.anchor_max = anchor;
    rect.anchored_position = position;
    rect.size_delta = size;
    return o;
}

void box(engine::SceneObject& o, engine::Color color, bool catches_taps) {
    auto& image = o.add_component<engine::Image>();
    image.color = color;
    image.sprite = "rounded";
    image.raycast_target = catches_taps;
}

engine::Text& label_on(engine::SceneObject& o, const std::string& text, float size,
                       engine::Color color, engine::TextAlignment alignment) {
    auto& t = o.add_component<engine::Text>();
    t.text = text;
    t.font_size = size;
    t.color = color;
    t.alignment = alignment;
    // Text never takes the tap itself, so a caption does not block the button beneath it.
    t.raycast_target = false;
    return t;
}

engine::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::Vec2 min, engine::Vec2 max, engine::Color color) {
    return label_on(area(parent, name, min, max), text, size, color);
}

void button_on(engine::SceneObject& o, engine::Component& target, const std::string& operation,
               engine::Color color) {
    box(o, color);
    // The handler is given by name, so a misspelt operation still compiles.
    o.add_component<engine::Button>().on_click.add(engine::Ref<engine::Component>(&target),
                                                   operation);
}

engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, engine::Vec2 min,
                            engine::Vec2 max, engine::Component& target,
                            const std::string& operation, const std::string& caption,
                            engine::Color color, float font) {
    auto& o = area(parent, name, min, max);
    button_on(o, target, operation, color);
    // An empty caption adds no text child, leaving room for other content. Otherwise the child's
    // name derives from the button's: "Ok" gets "OkText".
    if (!caption.empty()) label(o, name + "Text", caption, font);
    return o;
}

}  // namespace game::ui
