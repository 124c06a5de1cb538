// Ray: a half-line from an origin along a unit direction, in world units. Cameras make one
// through a tap point; the physics queries cast it. A plain value, usable on any thread.
#pragma once

#include "engine/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length, or zero for a ray that hits nothing

    Ray() = default;
    // The direction is normalised; a (near) zero direction stays zero.
    Ray(Vec3 from, Vec3 towards) : origin(from) {
        float len = glm::length(towards);
        direction = len > 1e-12f ? towards / len : Vec3(0);
    }

    Vec3 point_at(float distance) const { return origin + direction * distance; }
    bool valid() const { return direction != Vec3(0); }
};

}  // namespace engine
