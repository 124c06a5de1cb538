/*
 * Converts, compares and blends colours channel by channel, alpha included.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t to_byte(float channel) {
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba8 Color::to_rgba8() const {
    return {to_byte(r), to_byte(g), to_byte(b), to_byte(a)};
}

bool Color::operator==(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    // With a tolerance, a == b and b == c do not guarantee a == c.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
