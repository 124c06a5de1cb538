// TileMeshWriter: appends vertices and triangles to one MeshBuffer through raw pointers.
//
// A building wall is four vertices and six indices; written one push_back at a time, each
// element pays a capacity check and a reload of the vector's end. Here the caller asks for room
// for a whole piece, writes it through pointers and commits what it wrote. The pieces gather in
// a small staging area of the building thread (warm in the cache, reused from tile to tile) and
// move into the buffers a few thousand elements at a time, by a plain copy into room reserved
// beforehand, so the buffers are neither regrown nor cleared before being written. finish()
// moves the rest. Used by the mesh builder on the building thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "map/map_palette.h"
#include "map/tile_mesh.h"

namespace map {

// Appending to one vector through a staging area: room(n), write, commit(end).
template <typename T>
class VectorAppender {
  public:
    static constexpr std::size_t kStaged = 1024;

    VectorAppender(std::vector<T>& out, std::vector<T>& stage) : out_(out), stage_(stage) {
        if (stage_.size() < kStaged) stage_.resize(kStaged);
    }

    T* room(std::size_t n) {
        if (stage_.size() - staged_ < n) make_room(n);
        return stage_.data() + staged_;
    }
    void commit(const T* end) { staged_ = static_cast<std::size_t>(end - stage_.data()); }
    std::size_t size() const { return out_.size() + staged_; }
    const T& operator[](std::size_t i) const {
        return i < out_.size() ? out_[i] : stage_[i - out_.size()];
    }
    void finish() { flush(); }

  private:
    void flush() {
        out_.insert(out_.end(), stage_.data(), stage_.data() + staged_);
        staged_ = 0;
    }
    void make_room(std::size_t n) {
        flush();
        if (stage_.size() < n) stage_.resize(n);  // one piece larger than the stage
    }

    std::vector<T>& out_;
    std::vector<T>& stage_;
    std::size_t staged_ = 0;
};

// The staging areas of one writer; a thread keeps one per mesh layer.
struct MeshStage {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Rgba> colors;
    std::vector<std::uint32_t> indices;
};

class TileMeshWriter {
  public:
    TileMeshWriter(MeshBuffer& out, MeshStage& stage)
        : positions_(out.positions, stage.positions),
          normals_(out.normals, stage.normals),
          colors_(out.colors, stage.colors),
          indices_(out.indices, stage.indices) {}

    // Room for up to `n` vertices; fill `position`, `normal` and `color` from index 0, then
    // commit_vertices(count written).
    struct Vertices {
        std::uint32_t first;  // mesh index of the first
        glm::vec3* position;
        glm::vec3* normal;
        Rgba* color;
    };
    Vertices room_vertices(std::size_t n) {
        return {static_cast<std::uint32_t>(positions_.size()), positions_.room(n), normals_.room(n),
                colors_.room(n)};
    }
    void commit_vertices(const Vertices& v, std::size_t count) {
        positions_.commit(v.position + count);
        normals_.commit(v.normal + count);
        colors_.commit(v.color + count);
    }

    std::uint32_t* room_indices(std::size_t n) { return indices_.room(n); }
    void commit_indices(const std::uint32_t* end) { indices_.commit(end); }

    // One vertex, for the few pieces built a vertex at a time (the ground).
    std::uint32_t vertex(glm::vec3 p, glm::vec3 normal, Rgba color) {
        Vertices v = room_vertices(1);
        *v.position = p;
        *v.normal = normal;
        *v.color = color;
        commit_vertices(v, 1);
        return v.first;
    }

    // A triangle turned to agree with the normal of its first corner.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face =
            glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        if (glm::dot(face, normals_[a]) < 0.0f) std::swap(b, c);
        std::uint32_t* out = room_indices(3);
        out[0] = a;
        out[1] = b;
        out[2] = c;
        commit_indices(out + 3);
    }

    void finish() {
        positions_.finish();
        normals_.finish();
        colors_.finish();
        indices_.finish();
    }

  private:
    VectorAppender<glm::vec3> positions_;
    VectorAppender<glm::vec3> normals_;
    VectorAppender<Rgba> colors_;
    VectorAppender<std::uint32_t> indices_;
};

}  // namespace map
