#include "client/view_culling.h"

#include <algorithm>
#include <cmath>

namespace client {

bool near_sight_line(const engine::Bounds& box, engine::Vec3 eye, engine::Vec3 focus, float radius,
                     float beyond) {
    // The segment against the box grown by the radius (a slab test): a point within the radius
    // of the box lies in the grown box.
    const engine::Vec3 lo = box.min - engine::Vec3(radius), hi = box.max + engine::Vec3(radius);
    engine::Vec3 along = focus - eye;
    const float length = glm::length(along);
    if (length < 1e-6f)
        return glm::all(glm::lessThanEqual(lo, eye)) && glm::all(glm::lessThanEqual(eye, hi));
    along /= length;
    float near = 0, far = length + beyond;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < 1e-9f) {
            if (eye[i] < lo[i] || eye[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - eye[i]) / along[i], t2 = (hi[i] - eye[i]) / along[i];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return false;
    }
    return true;
}

}  // namespace client
