// MeshBlocks: a large mesh's triangles regrouped by where they lie on the ground, each block with
// its own box, so a camera draws only the parts of a tile's layer it can see (a tile reaches far
// past the sides of a narrow portrait view) and the nearest parts first. The grid covers the
// mesh's x/z extent; a triangle belongs to the cell its centre falls in, and a block's box holds
// all its corners, so boxes may overlap but always hold what is drawn. Small meshes stay one
// block. Pure functions, called by the mesh uploader on the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace client {

struct MeshBlock {
    int first = 0;          // the first index of the block's triangles
    int count = 0;          // its indices, three per triangle
    engine::Bounds bounds;  // in the mesh's own space
};

// Meshes below this many triangles stay one block; larger ones get about this many a block,
// in a grid of at most kMaxBlocksPerSide cells a side.
inline constexpr std::size_t kTrianglesPerBlock = 256;
inline constexpr int kMaxBlocksPerSide = 8;

// Writes `indices` grouped block by block into `grouped` (resized to match) and returns the
// non-empty blocks in grid order. Indices that name no vertex and a trailing partial triangle
// are left out.
std::vector<MeshBlock> group_into_blocks(std::span<const engine::Vec3> positions,
                                         std::span<const std::uint32_t> indices,
                                         std::vector<std::uint32_t>& grouped);

}  // namespace client
