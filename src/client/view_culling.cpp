/*
 * Reduces world-space boxes to cheap yes-or-no tests and pixel rectangles. One path clips a sight
 * line against a padded box; the other projects a box's eight corners to a clamped pixel
 * rectangle, which the overlap test can compare with another. Nothing is kept between calls, and
 * where projection cannot be trusted the answer is the larger area.
 */
#include "client/view_culling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

bool near_sight_line(const engine::Bounds& box, engine::Vec3 eye, engine::Vec3 focus, float radius,
                     float beyond) {
    // The segment against the box grown by the radius (a slab test): a point within the radius
    // of the box lies in the grown box.
    const engine::Vec3 lo = box.min - engine::Vec3(radius), hi = box.max + engine::Vec3(radius);
    engine::Vec3 along = focus - eye;
    const float length = glm::length(along);
    // With eye and focus together there is no direction to normalise, so only the point itself is
    // tested and `beyond` plays no part.
    if (length < 1e-6f)
        return glm::all(glm::lessThanEqual(lo, eye)) && glm::all(glm::lessThanEqual(eye, hi));
    along /= length;
    // Distances along the line still inside every slab so far. With length 10 and beyond 2, a slab
    // entered at 11 passes, one entered at 13 fails.
    float near = 0, far = length + beyond;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing would blow up, and the eye's coordinate alone decides.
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

bool overlap(const PixelBox& a, const PixelBox& b) {
    // Strict comparisons, so boxes that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

PixelBox screen_box(const engine::Bounds& box, const engine::Mat4& view_projection, int width,
                    int height) {
    const PixelBox whole{0, 0, width, height};
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                             corner & 4 ? box.max.z : box.min.z};
        const engine::Vec4 clip = view_projection * engine::Vec4(p, 1);
        // Dividing by a zero or negative w would mirror or explode the point.
        if (clip.w <= 1e-6f) return whole;
        x0 = std::min(x0, clip.x / clip.w);
        x1 = std::max(x1, clip.x / clip.w);
        y0 = std::min(y0, clip.y / clip.w);
        y1 = std::max(y1, clip.y / clip.w);
    }
    auto to_pixels = [](float ndc, int size) { return (ndc + 1) * 0.5f * float(size); };
    const int left = std::clamp(int(std::floor(to_pixels(x0, width))) - 1, 0, width);
    const int right = std::clamp(int(std::ceil(to_pixels(x1, width))) + 1, 0, width);
    const int bottom = std::clamp(int(std::floor(to_pixels(y0, height))) - 1, 0, height);
    const int top = std::clamp(int(std::ceil(to_pixels(y1, height))) + 1, 0, height);
    if (left >= right || bottom >= top) return {};
    return {left, bottom, right - left, top - bottom};
}

engine::Bounds transformed(const engine::Bounds& box, const engine::Mat4& matrix) {
    const engine::Vec3 centre(matrix * engine::Vec4(box.center(), 1));
    // The half-extents of the result: the box's half-extents through the absolute matrix.
    const engine::Vec3 e = box.extents();
    engine::Vec3 half(0);
    // Columns are the images of the axes; absolute values stop opposite signs cancelling. A
    // quarter turn about z makes extents (2, 1, 0) into (1, 2, 0).
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(engine::Vec3(matrix[axis])) * e[axis];
    return {centre - half, centre + half};
}

}  // namespace client
