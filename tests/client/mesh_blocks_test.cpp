// How a large mesh's triangles are regrouped into blocks by place, so a camera can leave out the
// blocks it does not see: every triangle kept exactly once, each block's box holding its
// corners, and small or broken meshes handled.
#include <gtest/gtest.h>

#include "client/mesh_blocks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace client {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

// A flat grid of `n` x `n` quads of 1 m, two triangles each, on the x/z plane.
struct Grid {
    std::vector<engine::Vec3> positions;
    std::vector<std::uint32_t> indices;
    explicit Grid(int n) {
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) positions.push_back({float(x), 0, float(z)});
        auto at = [n](int x, int z) { return std::uint32_t(z * (n + 1) + x); };
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                indices.insert(indices.end(), {at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z),
                                               at(x + 1, z + 1), at(x, z + 1)});
    }
};

std::vector<Triangle> triangles_of(const std::vector<std::uint32_t>& indices) {
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshBlocks, ALargeMeshSplitsIntoSmallBlocksThatKeepEveryTriangleOnce) {
    const Grid grid(40);  // 3 200 triangles: about 4 x 4 blocks
    std::vector<std::uint32_t> grouped;
    const auto blocks = group_into_blocks(grid.positions, grid.indices, grouped);

    ASSERT_EQ(blocks.size(), 16u);
    EXPECT_EQ(triangles_of(grouped), triangles_of(grid.indices));
    int next = 0;
    for (const MeshBlock& block : blocks) {
        EXPECT_EQ(block.first, next) << "blocks follow each other in the index buffer";
        next += block.count;
        const engine::Vec3 size = block.bounds.size();
        EXPECT_LE(size.x, 11.0f) << "a quarter of the grid and a quad at most";
        EXPECT_LE(size.z, 11.0f);
        for (int i = block.first; i < block.first + block.count; ++i)
            EXPECT_TRUE(block.bounds.contains(grid.positions[grouped[std::size_t(i)]]));
    }
    EXPECT_EQ(next, int(grouped.size()));
}

TEST(MeshBlocks, SmallFlatOrBrokenMeshes) {
    struct Case {
        const char* what;
        int grid;
        std::vector<std::uint32_t> extra;  // appended to the grid's indices
        std::size_t blocks;
        std::size_t triangles;
    } cases[] = {
        {"a small mesh stays one block", 5, {}, 1, 50},
        {"an index past the vertices drops its triangle", 5, {0, 1, 999}, 1, 50},
        {"a trailing partial triangle is left out", 5, {0, 1}, 1, 50},
        {"nothing drawable gives no block", 0, {0, 1, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        Grid grid(c.grid);
        grid.indices.insert(grid.indices.end(), c.extra.begin(), c.extra.end());
        std::vector<std::uint32_t> grouped{7, 7, 7};
        const auto blocks = group_into_blocks(grid.positions, grid.indices, grouped);
        EXPECT_EQ(blocks.size(), c.blocks) << c.what;
        EXPECT_EQ(grouped.size(), 3 * c.triangles) << c.what;
        if (!blocks.empty()) {
            EXPECT_EQ(blocks[0].count, int(grouped.size())) << c.what;
        }
    }
}

TEST(MeshBlocks, AWallStandingOnOneLineStillSplitsAlongIt) {
    // All corners share one x: the grid has no width, so its 4 000 triangles (a grid of 4 x 4)
    // all fall in the first column, split only along z.
    std::vector<engine::Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= 2000; ++i) {
        positions.push_back({0, 0, float(i)});
        positions.push_back({0, 10, float(i)});
    }
    for (std::uint32_t i = 0; i + 3 < positions.size(); i += 2)
        indices.insert(indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    std::vector<std::uint32_t> grouped;
    const auto blocks = group_into_blocks(positions, indices, grouped);
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(triangles_of(grouped), triangles_of(indices));
}

}  // namespace
}  // namespace client
