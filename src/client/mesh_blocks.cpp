/*
 * Sorts a mesh's triangles into a square x/z grid with a counting sort. One pass keeps the
 * drawable triangles and finds their extent, a second counts triangles per cell, and a third
 * copies their indices into place while growing each cell's box. The running sums of the counts
 * serve both as write positions and as the returned blocks' ranges.
 */
#include "client/mesh_blocks.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// The square root turns the wanted number of blocks into cells per side: 2304 triangles give
// sqrt(9) = 3. Rounding keeps one block up to 575 triangles; 576 give 1.5, which rounds to 2.
int blocks_per_side(std::size_t triangles) {
    const double side = std::sqrt(double(triangles) / double(kTrianglesPerBlock));
    return std::clamp(int(std::lround(side)), 1, kMaxBlocksPerSide);
}

// The cell of `v` along an axis of `cells` cells from `low` of `size` each (the first for a
// point that is not a number).
int cell_of(float v, float low, float size, int cells) {
    const float t = (v - low) / size;
    // Also catches 0 / 0, which a mesh without extent along this axis produces.
    if (!(t > 0)) return 0;
    // A centre on the far edge gives t equal to `cells` and belongs to the last cell.
    return t >= float(cells) ? cells - 1 : int(t);
}

}  // namespace

std::vector<MeshBlock> group_into_blocks(std::span<const engine::Vec3> positions,
                                         std::span<const std::uint32_t> indices,
                                         std::vector<std::uint32_t>& grouped) {
    // Only whole triangles whose corners all exist are drawn.
    std::vector<std::uint32_t> triangles;
    triangles.reserve(indices.size() / 3);
    engine::Vec3 low(0), high(0);
    bool any = false;
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        const std::uint32_t* c = indices.data() + t;
        if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size())
            continue;
        // Stores the offset of the triangle's first index, not the triangle's number.
        triangles.push_back(std::uint32_t(t));
        for (int k = 0; k < 3; ++k) {
            const engine::Vec3& p = positions[c[k]];
            // The first corner seeds the box, so the origin does not stretch it; vertices no kept
            // triangle uses do not count either.
            low = any ? glm::min(low, p) : p;
            high = any ? glm::max(high, p) : p;
            any = true;
        }
    }
    grouped.clear();
    if (triangles.empty()) return {};

    const int side = blocks_per_side(triangles.size());
    const float size_x = (high.x - low.x) / float(side);
    const float size_z = (high.z - low.z) / float(side);
    std::vector<int> cell(triangles.size());
    std::vector<int> starts(std::size_t(side * side) + 1, 0);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const std::uint32_t* c = indices.data() + triangles[i];
        const engine::Vec3 centre =
            (positions[c[0]] + positions[c[1]] + positions[c[2]]) * (1.0f / 3.0f);
        // Rows run along z: with 3 cells a side, z cell 1 and x cell 2 give cell 5.
        cell[i] =
            cell_of(centre.z, low.z, size_z, side) * side + cell_of(centre.x, low.x, size_x, side);
        ++starts[std::size_t(cell[i]) + 1];
    }
    // Counts of 2, 0 and 3 were stored one place up as 0, 2, 0, 3 and become 0, 2, 2, 5: cell k
    // spans starts[k] to starts[k + 1], in triangles.
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];

    grouped.resize(triangles.size() * 3);
    std::vector<MeshBlock> blocks(std::size_t(side * side));
    std::vector<bool> seen(blocks.size(), false);
    // A separate copy to advance, because `starts` must stay intact for the ranges below.
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const std::uint32_t* c = indices.data() + triangles[i];
        const std::size_t k = std::size_t(cell[i]);
        std::copy_n(c, 3, grouped.begin() + std::ptrdiff_t(next[k]++) * 3);
        MeshBlock& block = blocks[k];
        for (int corner = 0; corner < 3; ++corner) {
            const engine::Vec3& p = positions[c[corner]];
            if (!seen[k]) {
                block.bounds = {p, p};
                seen[k] = true;
            } else {
                block.bounds.encapsulate({p, p});
            }
        }
    }
    std::vector<MeshBlock> out;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (!seen[k]) continue;
        MeshBlock block = blocks[k];
        // Triangles to indices: a cell spanning 2 to 5 gets first 6 and count 9.
        block.first = starts[k] * 3;
        block.count = (starts[k + 1] - starts[k]) * 3;
        out.push_back(block);
    }
    return out;
}

}  // namespace client
