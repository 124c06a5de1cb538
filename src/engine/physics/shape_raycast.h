// Exact ray tests against the world-space shapes. A ray that starts inside a shape does not hit
// it (a camera inside a large reach volume still taps what lies beyond). Any thread.
#pragma once

#include <optional>

#include "engine/physics/ray.h"
#include "engine/physics/shape.h"

namespace engine {

struct ShapeHit {
    float distance = 0;    // along the ray, from its origin
    Vec3 normal{0, 1, 0};  // outward surface normal at the hit point
};

// Where the ray first enters the shape, if within max_distance.
std::optional<ShapeHit> raycast_shape(const Ray& ray, const Shape& shape, float max_distance);

}  // namespace engine
