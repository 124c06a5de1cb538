#include "engine/physics/shape_math.h"

#include <algorithm>

namespace engine {

Vec3 closest_on_segment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-18f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 closest_on_box(Vec3 p, const BoxShape& box) {
    Vec3 local = glm::transpose(box.axes) * (p - box.center);
    return box.center + box.axes * glm::clamp(local, -box.half_extents, box.half_extents);
}

SegmentPoints closest_between_segments(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
    constexpr float kTiny = 1e-12f;
    Vec3 d1 = p1 - p0;
    Vec3 d2 = q1 - q0;
    Vec3 r = p0 - q0;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kTiny && e <= kTiny) return {p0, q0};
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments: any s works; start from p0 and let the clamps settle it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return {p0 + d1 * s, q0 + d2 * t};
}

SegmentPoints closest_between_segment_and_box(Vec3 a, Vec3 b, const BoxShape& box) {
    // The distance from a point moving along the segment to a convex box is a convex function
    // of the position, so a golden-section search finds its minimum.
    auto distance2 = [&](float t) {
        Vec3 p = a + (b - a) * t;
        Vec3 d = p - closest_on_box(p, box);
        return glm::dot(d, d);
    };
    constexpr float kRatio = 0.6180339887f;
    float lo = 0;
    float hi = 1;
    float x1 = hi - kRatio * (hi - lo);
    float x2 = lo + kRatio * (hi - lo);
    float f1 = distance2(x1);
    float f2 = distance2(x2);
    for (int i = 0; i < 48; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = distance2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = distance2(x2);
        }
    }
    float t = (lo + hi) * 0.5f;
    // The ends are candidates too: the search converges inside (0, 1).
    for (float end : {0.0f, 1.0f})
        if (distance2(end) < distance2(t)) t = end;
    Vec3 p = a + (b - a) * t;
    return {p, closest_on_box(p, box)};
}

}  // namespace engine
