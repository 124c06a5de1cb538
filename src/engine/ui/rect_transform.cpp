/*
 * Turns anchors, pivot, position and size into a rectangle on the screen. layout() asks
 * container_layout for the space around it, which climbs to the nearest rectangle or root canvas,
 * so the recursion ends at a root canvas or at the plain screen. Nothing is cached: a query walks
 * the ancestors again and sees their current fields.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine {

namespace {

Vec2 rect_min(const Rect& r) {
    return {r.x, r.y};
}
Vec2 rect_size(const Rect& r) {
    return {r.width, r.height};
}

// Outside any canvas: screen pixels from the bottom-left corner.
RectTransform::Layout screen_layout(World& world) {
    const Screen& screen = world.screen();
    return {{0, 0}, {1, 1}, Rect{0, 0, float(screen.width), float(screen.height)}};
}

// A root canvas covers the screen in canvas units, centred on its pivot.
RectTransform::Layout canvas_layout(const Canvas& canvas) {
    const Screen& screen = canvas.world().screen();
    float k = canvas.scale_factor();
    // Dividing by the scale gives canvas units: a 540x960 screen at scale 0.5 is 1080x1920 units,
    // with x from -540 to 540.
    Vec2 size = Vec2(float(screen.width), float(screen.height)) / k;
    return {{float(screen.width) * 0.5f, float(screen.height) * 0.5f},
            {k, k},
            Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

const Canvas* root_canvas_on(const SceneObject& object) {
    auto* canvas = object.get_component<Canvas>();
    return canvas && canvas->is_root() ? canvas : nullptr;
}

}  // namespace

void RectTransform::set_offset_min(Vec2 offset) {
    Vec2 shift = offset - offset_min();
    // Adding 1 - pivot of the shift to the position holds the upper-right corner still: with pivot
    // 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives size 80 and position
    // 10, so the maximum stays 50.
    size_delta -= shift;
    anchored_position += shift * (Vec2(1) - pivot);
}

void RectTransform::set_offset_max(Vec2 offset) {
    Vec2 shift = offset - offset_max();
    size_delta += shift;
    anchored_position += shift * pivot;
}

RectTransform::Layout RectTransform::container_layout(World& world, const SceneObject* object) {
    // Objects without a rectangle pass their parent's through.
    for (const SceneObject* o = object; o; o = o->parent()) {
        if (auto* canvas = root_canvas_on(*o)) return canvas_layout(*canvas);
        if (auto* rect = o->get_component<RectTransform>()) return rect->layout();
    }
    return screen_layout(world);
}

Vec2 RectTransform::pivot_in_parent(const Layout& parent) const {
    Vec2 lo = rect_min(parent.local) + anchor_min * rect_size(parent.local);
    Vec2 hi = rect_min(parent.local) + anchor_max * rect_size(parent.local);
    return lo + (hi - lo) * pivot + anchored_position;
}

RectTransform::Layout RectTransform::layout() const {
    if (auto* canvas = root_canvas_on(object())) return canvas_layout(*canvas);
    Layout parent = container_layout(world(), object().parent());
    Vec2 span = (anchor_max - anchor_min) * rect_size(parent.local);
    // Anchors 0 and 1 in a parent 1000 wide span 1000, so a size delta of -40 gives 960.
    Vec2 size = span + size_delta;
    Vec2 own_scale = Vec2(transform().local_scale());
    return {parent.origin + parent.scale * pivot_in_parent(parent), parent.scale * own_scale,
            Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}};
}

Rect RectTransform::rect() const {
    return layout().local;
}

Rect RectTransform::screen_rect() const {
    Layout l = layout();
    Vec2 a = l.origin + l.scale * rect_min(l.local);
    Vec2 b = l.origin + l.scale * (rect_min(l.local) + rect_size(l.local));
    // A negative scale or size swaps the corners; sorting them keeps width and height from going
    // negative.
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::local_position() const {
    return pivot_in_parent(container_layout(world(), object().parent()));
}

void RectTransform::set_local_position(Vec2 position) {
    // The anchors' share of local_position does not depend on anchored_position, so adding the
    // difference lands the pivot on the wanted point.
    anchored_position += position - local_position();
}

Canvas* RectTransform::canvas() const {
    return object().get_component_in_parent<Canvas>();
}

}  // namespace engine
