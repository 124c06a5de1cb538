#include "client/ui_fill_shape.h"

#include <algorithm>
#include <cmath>

namespace client {

engine::Rect linear_fill_rect(const engine::Rect& rect, engine::FillMethod method, int origin,
                              float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    engine::Rect r = rect;
    if (method == engine::FillMethod::Horizontal) {
        r.width = rect.width * amount;
        if (origin == 1) r.x = rect.x + rect.width - r.width;
    } else {
        r.height = rect.height * amount;
        if (origin == 1) r.y = rect.y + rect.height - r.height;
    }
    return r;
}

std::vector<engine::Vec2> radial_fill_fan(const engine::Rect& rect, int origin, bool clockwise,
                                          float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const engine::Vec2 half{rect.width * 0.5f, rect.height * 0.5f};
    // A direction `degrees` clockwise from the top, pushed out to the edge of the unit square
    // and stretched onto the rectangle.
    auto edge_point = [&](float degrees) {
        float a = degrees * engine::kDeg2Rad;
        engine::Vec2 d{std::sin(a), std::cos(a)};
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * half;
    };
    std::vector<engine::Vec2> fan{centre};
    if (amount <= 0) return fan;
    const float start = 90.0f * float(((origin % 4) + 4) % 4);
    const float sweep = 360.0f * amount;
    const float sign = clockwise ? 1.0f : -1.0f;
    fan.push_back(edge_point(start));
    // The corners lie at 45 + 90k degrees; every one passed is a point of the outline, so the
    // edges between consecutive points run straight along the rectangle.
    float first_corner = clockwise ? std::floor((start - 45.0f) / 90.0f + 1) * 90.0f + 45.0f
                                   : std::ceil((start - 45.0f) / 90.0f - 1) * 90.0f + 45.0f;
    for (float c = first_corner; std::abs(c - start) < sweep; c += sign * 90.0f)
        fan.push_back(edge_point(c));
    fan.push_back(edge_point(start + sign * sweep));
    return fan;
}

}  // namespace client
