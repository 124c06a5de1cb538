/*
 * Builds the scene objects that test ads are drawn with. A caller first makes a root canvas, then
 * hangs panels and labels under it; each helper returns a reference to what it built so the caller
 * can adjust it further.
 */
#include "platform/ads/test_network/test_ad_ui.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace platform {

engine::SceneObject& make_overlay_canvas(engine::World& world, std::string name, int sort_order) {
    auto& root = world.create_object(std::move(name));
    root.add_component<engine::RectTransform>();
    auto& canvas = root.add_component<engine::Canvas>();
    canvas.sort_order = sort_order;
    // Set on the root, which the panels and labels are built under.
    root.dont_destroy_on_load();
    return root;
}

engine::Image& add_panel(engine::SceneObject& parent, std::string name, engine::Vec2 anchor_min,
                         engine::Vec2 anchor_max, engine::Vec2 size, engine::Vec2 position,
                         engine::Color color) {
    auto& object = parent.world().create_object(std::move(name), &parent);
    auto& rect = object.add_component<engine::RectTransform>();
    // With equal anchors on an axis, `size` is the whole extent there; with anchors 0 and 1 it is
    // added to the parent's extent, so 0 fills it exactly.
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.size_delta = size;
    rect.anchored_position = position;
    auto& image = object.add_component<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& add_label(engine::SceneObject& parent, std::string name, std::string text,
                        float font_size, float bottom, float top) {
    auto& object = parent.world().create_object(std::move(name), &parent);
    auto& rect = object.add_component<engine::RectTransform>();
    // For example, bottom 0.5 and top 1 cover the upper half of the parent at its full width.
    rect.anchor_min = {0, bottom};
    rect.anchor_max = {1, top};
    rect.size_delta = {0, 0};
    auto& label = object.add_component<engine::Text>();
    label.text = std::move(text);
    label.font_size = font_size;
    label.raycast_target = false;  // the panel or button below takes the tap
    return label;
}

}  // namespace platform
