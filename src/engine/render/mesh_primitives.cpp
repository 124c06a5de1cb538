/*
 * Builds each shape as plain position, normal and index lists, then hands them to finish, which
 * adds the colour and makes the Mesh. Boxes and planes are put together from add_quad faces, whose
 * winding follows from the order of u and v. The sphere is a grid of rings and segments, and its
 * triangles are turned outwards one by one.
 */
#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One face of four corners around `center`, spanned by the half sizes along u and v; with
// cross(v, u) = normal the corners run clockwise seen from the front.
void add_quad(std::vector<Vec3>& positions, std::vector<Vec3>& normals,
              std::vector<std::uint32_t>& indices, Vec3 center, Vec3 normal, Vec3 u, Vec3 v) {
    // Each face gets four vertices of its own, so its normal stays flat and edges look hard: a box
    // has 24 vertices rather than 8.
    auto base = static_cast<std::uint32_t>(positions.size());
    for (Vec3 corner : {center - u + v, center + u + v, center + u - v, center - u - v}) {
        positions.push_back(corner);
        normals.push_back(normal);
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

Mesh finish(std::vector<Vec3> positions, std::vector<std::uint32_t> indices,
            std::vector<Vec3> normals, Rgba8 color) {
    Mesh mesh;
    // Sized from `positions` before that list is moved away.
    std::vector<Rgba8> colors(positions.size(), color);
    // The indices are built in range; assigning cannot fail.
    (void)mesh.assign(std::move(positions), std::move(indices), std::move(normals),
                      std::move(colors));
    return mesh;
}

}  // namespace

Mesh make_box(Vec3 size, Rgba8 color) {
    Vec3 h = size * 0.5f;
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // In each call cross(v, u) has to equal the normal, here y × z = x; swapping the last two
    // arguments would turn the face inwards.
    add_quad(positions, normals, indices, x * h.x, x, z * h.z, y * h.y);
    add_quad(positions, normals, indices, -x * h.x, -x, -z * h.z, y * h.y);
    add_quad(positions, normals, indices, y * h.y, y, x * h.x, z * h.z);
    add_quad(positions, normals, indices, -y * h.y, -y, -x * h.x, z * h.z);
    add_quad(positions, normals, indices, z * h.z, z, -x * h.x, y * h.y);
    add_quad(positions, normals, indices, -z * h.z, -z, x * h.x, y * h.y);
    return finish(std::move(positions), std::move(indices), std::move(normals), color);
}

Mesh make_plane(Vec2 size, Rgba8 color) {
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    // The second component of `size` runs along z.
    add_quad(positions, normals, indices, Vec3(0), kUp, Vec3(size.x * 0.5f, 0, 0),
             Vec3(0, 0, size.y * 0.5f));
    return finish(std::move(positions), std::move(indices), std::move(normals), color);
}

Mesh make_sphere(float radius, int segments, int rings, Rgba8 color) {
    // Fewer segments or rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;
    for (int ring = 0; ring <= rings; ++ring) {
        float theta = kPi * float(ring) / float(rings);
        // Runs one past the last segment, so the seam's vertices are stored twice and seg + 1
        // needs no wrapping. With 16 segments and 8 rings that makes 9 × 17 = 153 vertices.
        for (int seg = 0; seg <= segments; ++seg) {
            float phi = 2 * kPi * float(seg) / float(segments);
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            positions.push_back(n * radius);
            normals.push_back(n);
        }
    }
    auto at = [&](int ring, int seg) { return std::uint32_t(ring * (segments + 1) + seg); };
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // In float the sine at the bottom pole is not exactly 0, so corners meant to coincide can
        // lie slightly apart; hence a small limit instead of a test for zero.
        if (glm::dot(face, face) < 1e-12f) return;  // the collapsed corners at the poles
        // The sphere is centred on the origin, so the sum of the corners points outwards; a face
        // normal against it means the winding is inward, and swapping two corners reverses it.
        if (glm::dot(face, positions[a] + positions[b] + positions[c]) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            // Two triangles per grid cell, except that each cell touching a pole loses one: a unit
            // sphere of 16 by 8 keeps 256 - 32 = 224.
            add(at(ring, seg), at(ring, seg + 1), at(ring + 1, seg + 1));
            add(at(ring, seg), at(ring + 1, seg + 1), at(ring + 1, seg));
        }
    return finish(std::move(positions), std::move(indices), std::move(normals), color);
}

}  // namespace engine
