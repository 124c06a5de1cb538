/*
 * Derives six inward-facing planes from a clip matrix and tests boxes and points against each,
 * giving up at the first plane that has them wholly outside.
 */
#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // Rows of the clip matrix (GLM stores columns).
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Inside means -w <= x <= w, and r3 + r0 is the left half of that, x + w >= 0; right, bottom,
    // top, near and far follow.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes_) {
        float len = glm::length(Vec3(p));
        // A plane without a normal is left as it is, to avoid dividing by zero.
        if (len > 0) p /= len;
    }
}

bool Frustum::intersects(const Bounds& box) const {
    for (const auto& p : planes_) {
        // The corner furthest along the plane's normal decides.
        Vec3 far_corner{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                        p.z >= 0 ? box.max.z : box.min.z};
        if (glm::dot(Vec3(p), far_corner) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::contains(Vec3 point) const {
    for (const auto& p : planes_)
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    return true;
}

}  // namespace engine
