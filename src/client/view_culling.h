// What a camera's draw can make cheaper, judged on world bounds: a box the opening's tube (the
// line of sight from the camera to the avatar) cannot reach needs no opening worked out per
// pixel, and a draw that only measures the avatar needs no pixel outside the avatar's box on
// screen. Pure functions, called by the scene renderer for each building (and each block of its
// mesh) and camera. Main thread.
#pragma once

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace client {

// True when `box` comes within `radius` of the segment from `eye` to `focus`, drawn on past the
// focus by `beyond`. Conservative: a box near the segment's ends may answer true.
bool near_sight_line(const engine::Bounds& box, engine::Vec3 eye, engine::Vec3 focus, float radius,
                     float beyond);

// Pixels from the bottom-left corner of the screen, the way GL's scissor counts them.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

// The pixels of a `width` x `height` screen that `box` can cover through `view_projection`,
// grown by a pixel for rounding; the whole screen when a corner of the box lies at or behind the
// camera's plane, and an empty box when it lies wholly off screen.
PixelBox screen_box(const engine::Bounds& box, const engine::Mat4& view_projection, int width,
                    int height);

// True when the two boxes share a pixel.
bool overlap(const PixelBox& a, const PixelBox& b);

// The box around `box` moved, turned and scaled by `matrix`.
engine::Bounds transformed(const engine::Bounds& box, const engine::Mat4& matrix);

}  // namespace client
