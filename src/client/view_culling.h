// What a camera's draw can make cheaper, judged on a renderer's world bounds: a box the
// opening's tube (the line of sight from the camera to the avatar) cannot reach needs no
// opening worked out per pixel. A pure function, called by the scene renderer for each
// building and camera. Main thread.
#pragma once

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace client {

// True when `box` comes within `radius` of the segment from `eye` to `focus`, drawn on past the
// focus by `beyond`. Conservative: a box near the segment's ends may answer true.
bool near_sight_line(const engine::Bounds& box, engine::Vec3 eye, engine::Vec3 focus, float radius,
                     float beyond);

}  // namespace client
