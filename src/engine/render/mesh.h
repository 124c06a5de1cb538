// Mesh: triangle geometry in local space (positions, normals, RGBA8 vertex colours, optional
// texture coordinates for a material's picture, uint32 indices, three per triangle) with its
// bounding box. A triangle faces the side from which its
// corners a, b, c run clockwise; its normal is cross(b - a, c - a). Every change bumps `version`,
// so the client knows when to upload it again. Built on worker threads (tile meshes) and then
// handed to the main thread; not shared between threads while it changes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics/bounds.h"
#include "engine/render/color.h"
#include "engine/result.h"

namespace engine {

class Mesh {
  public:
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }  // empty or one per vertex
    const std::vector<Rgba8>& colors() const { return colors_; }   // empty or one per vertex
    // Empty or one per vertex; (0, 0) is the picture's top left, (1, 1) its bottom right.
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertex_count() const { return positions_.size(); }
    std::size_t triangle_count() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

    // Replaces the whole geometry. Refused (the mesh keeps what it had) when an index points
    // past the vertices, the index count is not a multiple of three, or normals or colours
    // are given but not one per vertex.
    Status assign(std::vector<Vec3> positions, std::vector<std::uint32_t> indices,
                  std::vector<Vec3> normals = {}, std::vector<Rgba8> colors = {});
    // Texture coordinates for the current vertices; refused unless one per vertex (or none).
    Status set_uvs(std::vector<Vec2> uvs);
    // Appends another mesh's geometry moved by `transform` (its indices shifted past ours);
    // normals, colours or uvs missing on one side are filled with up (0, 1, 0), white, (0, 0).
    void append(const Mesh& other, const Mat4& transform = Mat4(1));
    void recalculate_normals();   // smooth normals from the triangles' areas
    void set_color(Rgba8 color);  // every vertex
    void clear();

    // The local box around every vertex; none for a mesh without vertices.
    const std::optional<Bounds>& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

  private:
    void changed();

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Rgba8> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::optional<Bounds> bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
