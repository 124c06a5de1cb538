/*
 * Computes a canvas's pixel scale and keeps the canvas registered with UiService while it is
 * enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace engine {

float Canvas::scale_factor() const {
    const Screen& screen = world().screen();
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.width <= 0 ||
        screen.height <= 0)
        return 1;
    float log_width = std::log2(float(screen.width) / reference_resolution.x);
    float log_height = std::log2(float(screen.height) / reference_resolution.y);
    float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    // Blending the logarithms gives a geometric mean: a 2160x1920 screen against 1080x1920 has
    // logs 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(log_width + (log_height - log_width) * match);
}

bool Canvas::is_root() const {
    const SceneObject* parent = object().parent();
    // The search starts at the parent because it would otherwise find this canvas itself.
    return !parent || !parent->get_component_in_parent<Canvas>();
}

void Canvas::on_enable() {
    world().service<UiService>().add_canvas(*this);
}

void Canvas::on_disable() {
    if (auto* ui = world().find_service<UiService>()) ui->remove_canvas(*this);
}

}  // namespace engine
