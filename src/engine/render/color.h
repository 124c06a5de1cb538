// Color: a linear RGBA colour with float channels 0..1, and Rgba8, its byte form in vertex
// buffers and pictures. Plain values, usable on any thread.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    static Color from_vec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }  // tweened values
    Vec4 to_vec4() const { return {r, g, b, a}; }
    Rgba8 to_rgba8() const;  // each channel clamped to 0..1, rounded to the nearest byte

    // Colours compare equal when the squared distance of their four channels is below 1e-10,
    // so a colour that went through float arithmetic still matches its constant.
    bool operator==(const Color& o) const;
};

Color lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1

}  // namespace engine
