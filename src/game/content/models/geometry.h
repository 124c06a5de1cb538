// Geometry: the corners and triangles of one modelling part while it is being made, turned into
// an engine Mesh with smooth normals when it is done. Every triangle is added facing a given side,
// so the parts never have to count their windings. Plain data, usable on any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"

namespace game::models {

class Geometry {
  public:
    std::uint32_t add(engine::Vec3 position);  // the new corner's index
    const engine::Vec3& at(std::uint32_t index) const { return positions_[index]; }

    // Adds the triangle so that its normal, cross(b - a, c - a), points along `outward`.
    // A triangle without area (the collapsed corners of a tip or a pole) is left out.
    void add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, engine::Vec3 outward);
    // The quad a-b-c-d (corners in order around it) as two triangles facing `outward`.
    void add_quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                  engine::Vec3 outward);

    // The mesh, with normals smoothed over the triangles that share a corner and no colours.
    engine::Mesh to_mesh() const;

  private:
    std::vector<engine::Vec3> positions_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace game::models
