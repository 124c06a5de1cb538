/*
 * Clips the ray against the box one axis at a time, narrowing the stretch from near to far that
 * lies inside; an empty stretch is a miss.
 */
#include "engine/physics/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::optional<float> Bounds::intersect_ray(const Ray& ray) const {
    if (!ray.valid()) return std::nullopt;
    // Starting at 0 rejects boxes behind the origin and yields 0 from inside.
    float near = 0;
    float far = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        float d = ray.direction[i];
        if (std::abs(d) < 1e-12f) {
            if (o < min[i] || o > max[i]) return std::nullopt;
            continue;
        }
        float t1 = (min[i] - o) / d;
        float t2 = (max[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return std::nullopt;
    }
    return near;
}

}  // namespace engine
