// The visible part of a filled image: a strip for horizontal and vertical fills, a fan for the
// radial one. Radial angles are measured in the rectangle's own unit square (as if it were
// square), clockwise from the top, so a quarter fill from the top covers exactly the top-right
// quarter of any rectangle. Screen pixels with the origin bottom left. Pure functions.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/screen.h"
#include "engine/ui/image.h"

namespace client {

// Horizontal (origin 0 from the left, 1 from the right) or Vertical (0 bottom, 1 top).
engine::Rect linear_fill_rect(const engine::Rect& rect, engine::FillMethod method, int origin,
                              float amount);
// The fan's centre first, then points along the rectangle's edge in sweep order; triangles
// are (centre, p[i], p[i + 1]). Origin in quarter turns clockwise from the top (0..3).
std::vector<engine::Vec2> radial_fill_fan(const engine::Rect& rect, int origin, bool clockwise,
                                          float amount);

}  // namespace client
