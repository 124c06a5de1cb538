/*
 * Collects corners by index and triangles by the side they must face, then hands both to a mesh.
 * Corners have to be added first, since add_triangle() reads their positions to work out the
 * winding.
 */
#include "game/content/models/geometry.h"

namespace game::models {

using engine::Vec3;

std::uint32_t Geometry::add(Vec3 position) {
    positions_.push_back(position);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void Geometry::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // This is a squared length, so the cut is at a cross product of length 1e-7.
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void Geometry::add_quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                        Vec3 outward) {
    // Split along a-c: if a and b coincide, the first triangle drops out and the second still
    // covers the shape.
    add_triangle(a, b, c, outward);
    add_triangle(a, c, d, outward);
}

engine::Mesh Geometry::to_mesh() const {
    engine::Mesh mesh;
    // Every index was handed out by add(), so the mesh takes the geometry as it is.
    (void)mesh.assign(positions_, indices_);
    mesh.recalculate_normals();
    return mesh;
}

}  // namespace game::models
