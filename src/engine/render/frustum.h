// Frustum: the six planes of a camera's view volume, taken from its view-projection matrix, for
// culling world boxes. A plain value, usable on any thread.
#pragma once

#include <array>

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace engine {

class Frustum {
  public:
    // From an OpenGL-style clip matrix (projection * view, clip z from -w to w).
    explicit Frustum(const Mat4& view_projection);

    // True when some part of the box may be inside (conservative near the corners).
    bool intersects(const Bounds& box) const;
    bool contains(Vec3 point) const;

  private:
    std::array<Vec4, 6> planes_;  // (normal, d): inside where dot(normal, p) + d >= 0
};

}  // namespace engine
