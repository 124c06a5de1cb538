/*
 * Makes the basic shapes of the figures as meshes, each built up in a Geometry. Limbs and spikes
 * are reduced to tubes, and the ground ring to a membrane, so most of the work is in tube(),
 * ellipsoid() and membrane(). Those three work out a rough outward direction for each face and
 * leave the winding to Geometry. Degenerate input is met by raising low segment counts or by
 * returning an empty mesh.
 */
#include "game/content/models/parts.h"

#include <algorithm>
#include <cmath>

#include "game/content/models/curves.h"
#include "game/content/models/geometry.h"

namespace game::models {

using engine::Quat;
using engine::Vec3;

namespace {

Vec3 path_tangent(const std::vector<TubeRing>& rings, std::size_t i) {
    // Inner rings take the direction between their two neighbours, which halves the bend at a
    // joint; the end rings have only one neighbour and use themselves as the other point.
    std::size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, rings.size() - 1);
    Vec3 t = rings[b].center - rings[a].center;
    float len = glm::length(t);
    return len > 1e-9f ? t / len : engine::kForward;
}

// Removes the part of the reference that runs along the tangent. A zero result means the two were
// parallel, and callers must test for it before using it as a direction.
Vec3 perpendicular(Vec3 reference, Vec3 tangent) {
    Vec3 up = reference - glm::dot(reference, tangent) * tangent;
    float len = glm::length(up);
    return len > 1e-6f ? up / len : Vec3(0);
}

bool is_point(const TubeRing& ring) {
    return ring.side_radius <= 0 && ring.up_radius <= 0;
}

}  // namespace

// The radius follows the distance along the path, not the point count: with points at distances 0,
// 1 and 4 and radii from 1 to 0, the middle ring gets 0.75 rather than 0.5.
std::vector<TubeRing> tapered(const std::vector<Vec3>& path, float from_radius, float to_radius,
                              float up_stretch) {
    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + glm::distance(path[i - 1], path[i]);
    // A path without length divides by 1 instead of 0, and all its rings keep from_radius.
    const float total = path.empty() || along.back() <= 0 ? 1.0f : along.back();
    std::vector<TubeRing> rings;
    rings.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        float r = from_radius + (to_radius - from_radius) * along[i] / total;
        rings.push_back({path[i], r, r * up_stretch});
    }
    return rings;
}

// Places a ring of corners across the path at each entry, joins neighbouring rings with quads and
// closes the ends. Fewer than two rings give an empty mesh. A ring with both radii at zero becomes
// a single corner, which makes a tip.
engine::Mesh tube(const std::vector<TubeRing>& rings, int segments) {
    Geometry g;
    if (rings.size() < 2) return g.to_mesh();
    segments = std::max(segments, 3);

    // Each ring's corners, or its one corner when it is a point.
    std::vector<std::vector<std::uint32_t>> corners(rings.size());
    Vec3 t0 = path_tangent(rings, 0);
    Vec3 up = perpendicular(engine::kUp, t0);
    // A tube that starts out vertical is parallel to kUp, so forward serves as the reference
    // instead.
    if (glm::dot(up, up) == 0) up = perpendicular(engine::kForward, t0);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        Vec3 t = path_tangent(rings, i);
        // Carry the previous up across to this ring's plane, so the tube does not twist.
        Vec3 carried = perpendicular(up, t);
        if (glm::dot(carried, carried) > 0) up = carried;
        Vec3 side = glm::normalize(glm::cross(t, up));
        const TubeRing& r = rings[i];
        if (is_point(r)) {
            corners[i].push_back(g.add(r.center));
            continue;
        }
        for (int s = 0; s < segments; ++s) {
            float a = 2 * engine::kPi * float(s) / float(segments);
            corners[i].push_back(g.add(r.center + side * (std::cos(a) * r.side_radius) +
                                       up * (std::sin(a) * r.up_radius)));
        }
    }
    auto corner = [&](std::size_t ring, int s) {
        const auto& c = corners[ring];
        // A point answers with its one corner for every s. Otherwise the modulo joins the last
        // segment to corner 0, so the seam shares corners and is shaded smoothly.
        return c.size() == 1 ? c[0] : c[std::size_t(s % segments)];
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        // Outward is the direction from the middle of the axis to the middle of the quad. Next to
        // a tip, c and d are the same corner, and the quad shrinks to one triangle.
        Vec3 axis = (rings[i].center + rings[i + 1].center) * 0.5f;
        for (int s = 0; s < segments; ++s) {
            auto a = corner(i, s), b = corner(i, s + 1), c = corner(i + 1, s + 1),
                 d = corner(i + 1, s);
            Vec3 mid = (g.at(a) + g.at(b) + g.at(c) + g.at(d)) * 0.25f;
            g.add_quad(a, b, c, d, mid - axis);
        }
    }
    // Caps close the open ends with a fan around the ring's centre.
    for (std::size_t end : {std::size_t(0), rings.size() - 1}) {
        // A point is already closed.
        if (corners[end].size() == 1) continue;
        // The tangent runs from the first ring to the last, so the first cap has to face against
        // it.
        Vec3 outward = path_tangent(rings, end) * (end == 0 ? -1.0f : 1.0f);
        std::uint32_t centre = g.add(rings[end].center);
        for (int s = 0; s < segments; ++s)
            g.add_triangle(centre, corner(end, s), corner(end, s + 1), outward);
    }
    return g.to_mesh();
}

engine::Mesh limb(const std::vector<Vec3>& joints, float top_radius, float bottom_radius,
                  int segments) {
    // The taper is measured on the points that through() returns, not on the joints themselves.
    return tube(tapered(through(joints, 3), top_radius, bottom_radius), segments);
}

engine::Mesh spike(Vec3 base, Vec3 tip, float base_radius, int segments) {
    // The tip ring is a point, so only the base gets a cap.
    return tube({{base, base_radius, base_radius}, {tip, 0, 0}}, segments);
}

// Builds the poles on the local z axis with rings - 1 circles of corners between them, then turns
// and moves each point into place. With rings at 2 there is a single circle, and the two fans
// alone form the body.
engine::Mesh ellipsoid(Vec3 center, Vec3 radii, Quat orientation, int segments, int rings,
                       float taper) {
    Geometry g;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto point = [&](float polar, float around) {
        float z = std::cos(polar);
        // A positive taper widens the +z half and narrows the other: with 0.3, the circle at z =
        // 0.5 grows by 1.15 and the one at z = -0.5 shrinks to 0.85. The poles stay points, as
        // their sine factor is zero.
        float widen = 1 + taper * z;
        Vec3 local{std::sin(polar) * std::cos(around) * radii.x * widen,
                   std::sin(polar) * std::sin(around) * radii.y * widen, z * radii.z};
        return center + orientation * local;
    };
    std::uint32_t front = g.add(point(0, 0));
    std::vector<std::uint32_t> grid;
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            grid.push_back(g.add(point(engine::kPi * float(r) / float(rings),
                                       2 * engine::kPi * float(s) / float(segments))));
    std::uint32_t back = g.add(point(engine::kPi, 0));
    // Row 1 is the first one stored, because the front pole is kept outside the grid.
    auto at = [&](int r, int s) { return grid[std::size_t((r - 1) * segments + s % segments)]; };
    auto outward = [&](std::initializer_list<std::uint32_t> ids) {
        Vec3 sum(0);
        for (auto id : ids) sum += g.at(id);
        return sum / float(ids.size()) - center;
    };
    for (int s = 0; s < segments; ++s) {
        g.add_triangle(front, at(1, s), at(1, s + 1), outward({front, at(1, s), at(1, s + 1)}));
        g.add_triangle(back, at(rings - 1, s), at(rings - 1, s + 1),
                       outward({back, at(rings - 1, s), at(rings - 1, s + 1)}));
        for (int r = 1; r + 1 < rings; ++r) {
            auto a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            g.add_quad(a, b, c, d, outward({a, b, c, d}));
        }
    }
    return g.to_mesh();
}

engine::Mesh membrane(const std::vector<Vec3>& lower, const std::vector<Vec3>& upper, Vec3 facing,
                      float thickness) {
    Geometry g;
    // Points are paired by index, and the surplus of the longer list is ignored.
    const std::size_t n = std::min(lower.size(), upper.size());
    if (n < 2) return g.to_mesh();
    facing = glm::normalize(facing);
    // Each side gets corners of its own. Shared ones would average two opposite normals and spoil
    // the smooth shading. The rim between the two sheets stays open.
    for (float side : {1.0f, -1.0f}) {
        Vec3 offset = facing * (side * thickness * 0.5f);
        std::vector<std::uint32_t> low, high;
        for (std::size_t i = 0; i < n; ++i) {
            low.push_back(g.add(lower[i] + offset));
            high.push_back(g.add(upper[i] + offset));
        }
        for (std::size_t i = 0; i + 1 < n; ++i)
            g.add_quad(low[i], low[i + 1], high[i + 1], high[i], facing * side);
    }
    return g.to_mesh();
}

engine::Mesh ground_ring(float inner_radius, float outer_radius, int segments, float height) {
    segments = std::max(segments, 3);
    std::vector<Vec3> inner, outer;
    // The loop runs one step past the last segment because membrane() does not wrap around: 32
    // segments need 33 pairs, the last lying on the first.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * engine::kPi * float(s) / float(segments);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        inner.push_back(dir * inner_radius + Vec3(0, height, 0));
        outer.push_back(dir * outer_radius + Vec3(0, height, 0));
    }
    return membrane(inner, outer, engine::kUp, 0.01f);
}

}  // namespace game::models
