/*
 * Flattens the active canvases of the UI service into a back-to-front list of shapes, then lets a
 * caller ask which screen rows that list hides. `collect` walks each canvas depth first and hands
 * every enabled widget to the matching `add_` function, which copies what drawing needs and drops
 * shapes that would show nothing. Pictures are the exception: they keep a pointer to their widget,
 * so the list must be used while those objects still exist.
 */
#include "client/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace client {
namespace {

constexpr float kPressedShade = 0.72f;
constexpr float kDisabledAlpha = 0.5f;

// Disabled wins over pressed: alpha 1 becomes 0.5 and the colour stays. A button that is neither
// leaves the choice to the next Button on the object, and without one the colour is unchanged.
engine::Color button_tint(const engine::SceneObject& object, engine::Color color) {
    for (auto* button : object.get_components<engine::Button>()) {
        if (!button->active_and_enabled()) continue;
        if (!button->interactable) return {color.r, color.g, color.b, color.a * kDisabledAlpha};
        if (button->is_pressed())
            return {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade,
                    color.a};
    }
    return color;
}

void add_image(const engine::Image& image, const engine::Rect& rect, std::vector<UiShape>& out) {
    UiShape s;
    s.kind = UiShape::Kind::Box;
    s.rect = rect;
    s.color = button_tint(image.object(), image.color);
    s.rounded = !image.sprite.empty();
    s.filled = image.type == engine::ImageType::Filled;
    s.fill_method = image.fill_method;
    s.fill_origin = image.fill_origin;
    s.fill_clockwise = image.fill_clockwise;
    s.fill_amount = image.fill_amount();
    // An empty fill has nothing to draw, so it never enters the list.
    if (s.filled && s.fill_amount <= 0) return;
    out.push_back(std::move(s));
}

void add_raw_image(const engine::RawImage& raw, const engine::Rect& rect,
                   std::vector<UiShape>& out) {
    UiShape s;
    s.rect = rect;
    s.color = raw.color;
    // Without usable pixels the shape keeps its default kind, Box, and shows as a plain rectangle
    // of the widget's colour.
    if (raw.pixels && raw.pixels->width > 0 && raw.pixels->height > 0) {
        s.kind = UiShape::Kind::Picture;
        s.picture = &raw;
    }
    out.push_back(std::move(s));
}

void add_text(const engine::Text& text, const engine::RectTransform& rt, const engine::Rect& rect,
              std::vector<UiShape>& out) {
    if (text.text.empty()) return;
    UiShape s;
    s.kind = UiShape::Kind::Label;
    s.rect = rect;
    s.color = text.color;
    s.text = text.text;
    // A mirrored object has a negative scale, but a font size must be positive. Size 20 at scale
    // -1.5 gives 30 pixels.
    s.font_pixels = text.font_size * std::abs(rt.layout().scale.y);
    s.alignment = text.alignment;
    if (s.font_pixels < 1) return;
    out.push_back(std::move(s));
}

void collect(const engine::SceneObject& object, std::vector<UiShape>& out) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.active_in_hierarchy()) return;
    if (auto* rt = object.get_component<engine::RectTransform>()) {
        const engine::Rect rect = rt->screen_rect();
        for (const auto& component : object.components()) {
            if (component->destroyed() || !component->active_and_enabled()) continue;
            if (auto* image = dynamic_cast<const engine::Image*>(component.get()))
                add_image(*image, rect, out);
            else if (auto* raw = dynamic_cast<const engine::RawImage*>(component.get()))
                add_raw_image(*raw, rect, out);
            else if (auto* text = dynamic_cast<const engine::Text*>(component.get()))
                add_text(*text, *rt, rect, out);
        }
    }
    // Children are visited even when this object has no RectTransform, and after its own widgets
    // so that they draw on top.
    for (const engine::SceneObject* child : object.children()) collect(*child, out);
}

}  // namespace

std::vector<UiShape> build_ui_draw_list(engine::World& world) {
    std::vector<UiShape> out;
    auto* ui = world.find_service<engine::UiService>();
    if (!ui) return out;
    for (const engine::Canvas* canvas : ui->canvases())
        if (canvas->active_and_enabled()) collect(canvas->object(), out);
    return out;
}

CoveredRows covered_rows(const std::vector<UiShape>& shapes, int width, int height) {
    std::vector<const engine::Rect*> spans;  // opaque boxes from the left edge to the right
    for (const UiShape& s : shapes)
        if (s.kind == UiShape::Kind::Box && !s.rounded && !s.filled && s.color.a >= 1 &&
            s.rect.x <= 0 && s.rect.x + s.rect.width >= float(width))
            spans.push_back(&s.rect);
    // The bands grow while a box reaches the edge of what is covered so far.
    float top = float(height), bottom = 0;
    // Shapes come in drawing order, not by height, so one pass may not be enough. On a screen 1000
    // high, boxes at 800..900 and 900..1000 first move `top` to 900; the next pass then joins the
    // lower box and moves it to 800.
    for (bool grew = true; grew;) {
        grew = false;
        for (const engine::Rect* r : spans) {
            if (r->y < top && r->y + r->height >= top) top = r->y, grew = true;
            if (r->y + r->height > bottom && r->y <= bottom) bottom = r->y + r->height, grew = true;
        }
    }
    // The two bands meet, so all rows are reported as top rows and none are counted twice.
    if (top <= bottom) return {height, 0};  // covered from top to bottom
    // Rounding goes towards the screen edges, so a partly covered row does not count: a `top` of
    // 800.3 on a height of 1000 gives 199 rows, not 200.
    return {height - std::min(height, int(std::ceil(std::max(top, 0.0f)))),
            std::clamp(int(std::floor(bottom)), 0, height)};
}

}  // namespace client
