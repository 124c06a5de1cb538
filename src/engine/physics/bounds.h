// Bounds: an axis-aligned box in world space (min and max corners), the broad shape of a
// collider or a renderer. A plain value, usable on any thread.
#pragma once

#include <optional>

#include "engine/math.h"
#include "engine/physics/ray.h"

namespace engine {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }

    bool contains(Vec3 p) const {
        return glm::all(glm::lessThanEqual(min, p)) && glm::all(glm::lessThanEqual(p, max));
    }
    // Touching boxes intersect.
    bool intersects(const Bounds& o) const {
        return glm::all(glm::lessThanEqual(min, o.max)) && glm::all(glm::lessThanEqual(o.min, max));
    }
    void encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    // Distance along the ray to where it enters the box; 0 when the origin lies inside.
    std::optional<float> intersect_ray(const Ray& ray) const;
};

}  // namespace engine
