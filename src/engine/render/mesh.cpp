/*
 * Holds triangle geometry whose per-vertex arrays are either empty or as long as the positions.
 * The methods that edit it keep that rule and end in changed(), which bumps the version and
 * rebuilds the bounding box. assign drops the texture coordinates, so set_uvs has to come after
 * it.
 */
#include "engine/render/mesh.h"

#include <string>

namespace engine {

Status Mesh::assign(std::vector<Vec3> positions, std::vector<std::uint32_t> indices,
                    std::vector<Vec3> normals, std::vector<Rgba8> colors) {
    // All the checks come before the first move, so a refused call leaves the mesh and its version
    // untouched.
    if (indices.size() % 3 != 0)
        return make_error("mesh has " + std::to_string(indices.size()) +
                          " indices, not a whole number of triangles");
    for (std::uint32_t index : indices)
        if (index >= positions.size())
            return make_error("mesh index " + std::to_string(index) + " points past its " +
                              std::to_string(positions.size()) + " vertices");
    if (!normals.empty() && normals.size() != positions.size())
        return make_error("mesh has " + std::to_string(normals.size()) + " normals for " +
                          std::to_string(positions.size()) + " vertices");
    if (!colors.empty() && colors.size() != positions.size())
        return make_error("mesh has " + std::to_string(colors.size()) + " colours for " +
                          std::to_string(positions.size()) + " vertices");
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    // The old coordinates belonged to the replaced vertices and may not match the new count.
    uvs_.clear();
    changed();
    return {};
}

Status Mesh::set_uvs(std::vector<Vec2> uvs) {
    if (!uvs.empty() && uvs.size() != positions_.size())
        return make_error("mesh has " + std::to_string(uvs.size()) + " uvs for " +
                          std::to_string(positions_.size()) + " vertices");
    uvs_ = std::move(uvs);
    changed();
    return {};
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
    if (other.positions_.empty()) return;
    // Taken before any vertex is added: with 8 vertices here, the other mesh's index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const bool with_normals = !normals_.empty() || !other.normals_.empty();
    const bool with_colors = !colors_.empty() || !other.colors_.empty();
    // Our own vertices get their filler now, while positions_ still has its old length; the loop
    // then adds one entry per new vertex to each array in use.
    if (with_normals) normals_.resize(positions_.size(), kUp);
    if (with_colors) colors_.resize(positions_.size(), Rgba8{});
    const bool with_uvs = !uvs_.empty() || !other.uvs_.empty();
    if (with_uvs) uvs_.resize(positions_.size(), Vec2(0));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
    // stretching x by 2 halves a normal's x part, where the plain matrix would double it.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions_.size(); ++i) {
        positions_.push_back(Vec3(transform * Vec4(other.positions_[i], 1)));
        if (with_normals) {
            // Filler normals point up in this mesh's space and are not turned by `transform`.
            Vec3 n = other.normals_.empty() ? kUp : normal_matrix * other.normals_[i];
            float len = glm::length(n);
            normals_.push_back(len > 0 ? n / len : kUp);
        }
        if (with_colors) colors_.push_back(other.colors_.empty() ? Rgba8{} : other.colors_[i]);
        if (with_uvs) uvs_.push_back(other.uvs_.empty() ? Vec2(0) : other.uvs_[i]);
    }
    for (std::uint32_t index : other.indices_) indices_.push_back(base + index);
    changed();
}

void Mesh::recalculate_normals() {
    normals_.assign(positions_.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vec3 a = positions_[indices_[i]], b = positions_[indices_[i + 1]],
             c = positions_[indices_[i + 2]];
        // Area-weighted: the cross product's length is twice the triangle's area.
        Vec3 face = glm::cross(b - a, c - a);
        // Triangles that share a vertex blend into one smooth normal there; a hard edge needs
        // separate vertices for each side.
        for (int k = 0; k < 3; ++k) normals_[indices_[i + k]] += face;
    }
    for (auto& n : normals_) {
        float len = glm::length(n);
        // A vertex used by no triangle, or only by ones without area, has a sum near zero and gets
        // up instead of a division by zero.
        n = len > 1e-12f ? n / len : kUp;
    }
    changed();
}

void Mesh::set_color(Rgba8 color) {
    colors_.assign(positions_.size(), color);
    changed();
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();
    changed();
}

void Mesh::changed() {
    ++version_;
    if (positions_.empty()) {
        bounds_.reset();
        return;
    }
    // Starts from a real vertex rather than a zero box, which would drag the origin into the
    // bounds. Vertices that no triangle uses count too.
    Bounds box{positions_.front(), positions_.front()};
    for (const auto& p : positions_) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    bounds_ = box;
}

}  // namespace engine
