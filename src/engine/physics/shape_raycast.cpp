/*
 * Finds where a ray first enters a sphere, box or capsule, and the surface normal there.
 * raycast_shape rejects unusable input, picks the test by the shape's type and applies the
 * distance limit to the result, so the three tests themselves ignore range. Each of them gives
 * nothing for a ray that starts inside, and their formulas count on a direction of unit length.
 */
#include "engine/physics/shape_raycast.h"

#include <cmath>
#include <limits>

#include "engine/physics/shape_math.h"

namespace engine {

namespace {

constexpr float kParallel = 1e-9f;

std::optional<ShapeHit> ray_sphere(const Ray& ray, Vec3 center, float radius) {
    Vec3 m = ray.origin - center;
    float c = glm::dot(m, m) - radius * radius;
    if (c < 0) return std::nullopt;  // starts inside
    float b = glm::dot(m, ray.direction);
    if (b > 0) return std::nullopt;  // points away
    // With a unit direction the hit solves t*t + 2bt + c = 0. From 5 units off the center, aimed
    // at it, with radius 1: c = 24, b = -5, disc = 1, so t = 4.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    Vec3 n = ray.point_at(t) - center;
    float len = glm::length(n);
    return ShapeHit{t, len > 0 ? n / len : -ray.direction};
}

std::optional<ShapeHit> ray_box(const Ray& ray, const BoxShape& box) {
    glm::mat3 to_local = glm::transpose(box.axes);
    Vec3 o = to_local * (ray.origin - box.center);
    Vec3 d = to_local * ray.direction;
    Vec3 h = box.half_extents;
    if (glm::all(glm::lessThan(glm::abs(o), h))) return std::nullopt;  // starts inside

    // Entry is the latest crossing into a slab, exit the earliest crossing out. With half extents
    // of 1, a start at x = -5 going along +x gives near = 4, far = 6 and side = -1.
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            // Parallel to this slab's faces: from outside it the ray can never enter, and from
            // inside it the axis sets no limit.
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) {
            near = t1;
            axis = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        far = std::min(far, t2);
    }
    if (axis < 0 || near > far || near < 0) return std::nullopt;
    return ShapeHit{near, box.axes[axis] * side};
}

std::optional<ShapeHit> ray_capsule(const Ray& ray, const CapsuleShape& cap) {
    Vec3 ab = cap.b - cap.a;
    float length = glm::length(ab);
    if (length < 1e-9f) return ray_sphere(ray, cap.a, cap.radius);
    Vec3 p = closest_on_segment(ray.origin, cap.a, cap.b);
    // The end balls alone would not notice a start in the middle of the cylinder and could report
    // a ball hit from inside.
    if (glm::length(ray.origin - p) < cap.radius) return std::nullopt;  // starts inside

    // The capsule is the union of a finite cylinder and two balls; the ray enters it where it
    // first enters one of them.
    std::optional<ShapeHit> best;
    Vec3 u = ab / length;
    Vec3 m = ray.origin - cap.a;
    // Without their parts along the axis, the ray and the cylinder become a line and a circle.
    Vec3 d_perp = ray.direction - glm::dot(ray.direction, u) * u;
    Vec3 m_perp = m - glm::dot(m, u) * u;
    float qa = glm::dot(d_perp, d_perp);
    float qb = glm::dot(m_perp, d_perp);
    float qc = glm::dot(m_perp, m_perp) - cap.radius * cap.radius;
    if (qa > kParallel) {
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float along = glm::dot(m + ray.direction * t, u);
            // Beyond either end the infinite cylinder is not capsule surface; the balls decide
            // there.
            if (t >= 0 && along >= 0 && along <= length)
                best = ShapeHit{t, glm::normalize(m_perp + d_perp * t)};
        }
    }
    for (Vec3 end : {cap.a, cap.b}) {
        auto hit = ray_sphere(ray, end, cap.radius);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

}  // namespace

std::optional<ShapeHit> raycast_shape(const Ray& ray, const Shape& shape, float max_distance) {
    // The negated comparison also turns away a NaN limit.
    if (!ray.valid() || !(max_distance >= 0)) return std::nullopt;
    std::optional<ShapeHit> hit;
    if (auto* s = std::get_if<SphereShape>(&shape))
        hit = ray_sphere(ray, s->center, s->radius);
    else if (auto* b = std::get_if<BoxShape>(&shape))
        hit = ray_box(ray, *b);
    else
        hit = ray_capsule(ray, std::get<CapsuleShape>(shape));
    if (hit && hit->distance > max_distance) return std::nullopt;
    return hit;
}

}  // namespace engine
