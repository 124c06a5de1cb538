/*
 * Computes the direction and depth that part two overlapping shapes. shape_contact visits both
 * variants, and ContactOf picks the routine for that pair of types. Pairs of spheres and capsules
 * reduce to two balls placed at the closest points of their cores, while pairs with a box work in
 * the box's frame or search for the axis of least overlap. Normals point from the second shape
 * towards the first, so a pair computed in swapped order goes through flipped.
 */
#include "engine/physics/shape_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/shape_math.h"

namespace engine {

namespace {

std::optional<Contact> flipped(std::optional<Contact> c) {
    if (c) c->normal = -c->normal;
    return c;
}

// Two balls: the base of every sphere and capsule pair.
std::optional<Contact> balls(Vec3 pa, float ra, Vec3 pb, float rb) {
    // Points from b to a, so the normal pushes a away. Radii 1 and 2 with centres 2.5 apart give
    // depth 0.5.
    Vec3 d = pa - pb;
    float dist = glm::length(d);
    if (dist > ra + rb) return std::nullopt;
    // Coinciding centres give no direction, so up is used instead of dividing by zero.
    return Contact{dist > 1e-9f ? d / dist : kUp, ra + rb - dist};
}

std::optional<Contact> ball_box(Vec3 p, float r, const BoxShape& box) {
    // The axes are orthonormal, so the transpose is the inverse rotation and takes the centre into
    // the box's frame.
    Vec3 local = glm::transpose(box.axes) * (p - box.center);
    Vec3 h = box.half_extents;
    Vec3 clamped = glm::clamp(local, -h, h);
    // Clamping leaves a point inside the box unchanged, so any difference means the centre is
    // outside.
    if (clamped != local) {
        Vec3 d = local - clamped;
        float dist = glm::length(d);
        if (dist > r) return std::nullopt;
        return Contact{box.axes * (d / dist), r - dist};
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float room = h[i] - std::abs(local[i]);
        if (room < best) {
            best = room;
            axis = i;
        }
    }
    // The centre travels to the face and then one radius beyond it. With half extents 1 and local
    // (0.5, 0, -0.8) the rooms are 0.5, 1 and 0.2, so the ball leaves along the box's -z with
    // depth r + 0.2.
    return Contact{box.axes[axis] * (local[axis] < 0 ? -1.0f : 1.0f), r + best};
}

struct Interval {
    float lo, hi;
};

// Expects a unit n. The reach is the sum of the half extents seen along n: a cube of half extent 1
// turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along world x.
Interval project_box(const BoxShape& box, Vec3 n) {
    float c = glm::dot(box.center, n);
    float r = 0;
    for (int i = 0; i < 3; ++i) r += box.half_extents[i] * std::abs(glm::dot(box.axes[i], n));
    return {c - r, c + r};
}

// Separating-axis search for the axis of least penetration.
class AxisSearch {
  public:
    // False once an axis separates the shapes.
    template <typename ProjectA, typename ProjectB>
    bool test(Vec3 axis, ProjectA project_a, ProjectB project_b) {
        float len = glm::length(axis);
        if (len < 1e-6f) return true;  // a degenerate cross product tells nothing
        // Cross products are not unit length; without this, depths from different axes could not
        // be compared.
        Vec3 n = axis / len;
        Interval a = project_a(n);
        Interval b = project_b(n);
        float push_up = b.hi - a.lo;    // move a along +n
        float push_down = a.hi - b.lo;  // move a along -n
        // With a at [0, 2] and b at [1.5, 5], push_up is 5 and push_down 0.5, so -n with 0.5 is
        // the candidate. Exactly 0 means touching and still counts as overlap.
        if (push_up < 0 || push_down < 0) return false;
        if (push_up < best_.depth) best_ = {n, push_up};
        if (push_down < best_.depth) best_ = {-n, push_down};
        return true;
    }
    Contact best() const { return best_; }

  private:
    // Infinite depth lets the first usable axis replace this placeholder.
    Contact best_{kUp, std::numeric_limits<float>::infinity()};
};

// Tries up to 15 axes: three face directions of each box, then the nine edge cross products, which
// catch boxes kept apart only edge to edge. Faces come first and the comparison is strict, so a
// face axis wins an equal depth.
std::optional<Contact> box_box(const BoxShape& a, const BoxShape& b) {
    AxisSearch search;
    auto pa = [&](Vec3 n) { return project_box(a, n); };
    auto pb = [&](Vec3 n) { return project_box(b, n); };
    for (int i = 0; i < 3; ++i)
        if (!search.test(a.axes[i], pa, pb) || !search.test(b.axes[i], pa, pb)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!search.test(glm::cross(a.axes[i], b.axes[j]), pa, pb)) return std::nullopt;
    return search.best();
}

std::optional<Contact> capsule_box(const CapsuleShape& cap, const BoxShape& box) {
    auto [on_segment, on_box] = closest_between_segment_and_box(cap.a, cap.b, box);
    Vec3 d = on_segment - on_box;
    float dist = glm::length(d);
    if (dist > cap.radius) return std::nullopt;
    if (dist > 1e-6f) return Contact{d / dist, cap.radius - dist};
    // The core segment reaches into the box: separate along the best of the box's face axes
    // and the axes across the segment.
    AxisSearch search;
    // A capsule spans its two end points along n, widened by the radius on both sides.
    auto pc = [&](Vec3 n) {
        float ea = glm::dot(cap.a, n);
        float eb = glm::dot(cap.b, n);
        return Interval{std::min(ea, eb) - cap.radius, std::max(ea, eb) + cap.radius};
    };
    auto pb = [&](Vec3 n) { return project_box(box, n); };
    Vec3 dir = cap.b - cap.a;
    for (int i = 0; i < 3; ++i) {
        // Overlap is already settled, so the results are ignored and the axes only compete for the
        // least depth. A capsule of zero length gives zero cross products, which test skips,
        // leaving the face axes.
        search.test(box.axes[i], pc, pb);
        search.test(glm::cross(dir, box.axes[i]), pc, pb);
    }
    return search.best();
}

struct ContactOf {
    std::optional<Contact> operator()(const SphereShape& a, const SphereShape& b) const {
        return balls(a.center, a.radius, b.center, b.radius);
    }
    std::optional<Contact> operator()(const SphereShape& a, const BoxShape& b) const {
        return ball_box(a.center, a.radius, b);
    }
    std::optional<Contact> operator()(const SphereShape& a, const CapsuleShape& b) const {
        // The point of the capsule's core nearest the sphere's centre stands in for the whole
        // capsule as a ball of its radius.
        return balls(a.center, a.radius, closest_on_segment(a.center, b.a, b.b), b.radius);
    }
    std::optional<Contact> operator()(const BoxShape& a, const SphereShape& b) const {
        return flipped((*this)(b, a));
    }
    std::optional<Contact> operator()(const BoxShape& a, const BoxShape& b) const {
        return box_box(a, b);
    }
    std::optional<Contact> operator()(const BoxShape& a, const CapsuleShape& b) const {
        return flipped(capsule_box(b, a));
    }
    std::optional<Contact> operator()(const CapsuleShape& a, const SphereShape& b) const {
        return balls(closest_on_segment(b.center, a.a, a.b), a.radius, b.center, b.radius);
    }
    std::optional<Contact> operator()(const CapsuleShape& a, const BoxShape& b) const {
        return capsule_box(a, b);
    }
    std::optional<Contact> operator()(const CapsuleShape& a, const CapsuleShape& b) const {
        auto [pa, pb] = closest_between_segments(a.a, a.b, b.a, b.b);
        return balls(pa, a.radius, pb, b.radius);
    }
};

}  // namespace

std::optional<Contact> shape_contact(const Shape& a, const Shape& b) {
    // The visitor must accept all nine ordered pairs, so a new Shape type does not compile until
    // its pairs are added to ContactOf.
    return std::visit(ContactOf{}, a, b);
}

}  // namespace engine
