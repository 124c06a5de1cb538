// The grid of collider boxes: a crowded cell keeps every id past the few it holds itself, and
// ids moved or removed in any order leave exactly the others behind.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/collider_grid.h"

namespace {

using engine::Bounds;
using engine::ColliderGrid;
using engine::Vec3;

Bounds box_at(float x, float z) {
    return {Vec3(x - 0.5f, 0, z - 0.5f), Vec3(x + 0.5f, 1, z + 0.5f)};
}

std::set<int> found(const ColliderGrid& grid, const Bounds& where) {
    std::set<int> ids;
    grid.query(where, [&](int id) { ids.insert(id); });
    return ids;
}

TEST(ColliderGrid, ACrowdedCellKeepsEveryIdThroughMovesAndRemovals) {
    ColliderGrid grid;
    grid.lay_out({Vec3(0), Vec3(200, 1, 200)}, 40);
    const Bounds crowded = box_at(10, 10);
    std::set<int> expected;
    for (int id = 0; id < 20; ++id) {
        grid.place(id, box_at(10 + 0.1f * float(id), 10));
        expected.insert(id);
    }
    ASSERT_EQ(found(grid, crowded), expected);

    // Out of the cell from the front, the middle and the back of what it holds.
    for (int id : {0, 3, 19, 7, 12}) {
        grid.place(id, box_at(150, 150));
        expected.erase(id);
    }
    grid.remove(5);
    grid.remove(18);
    expected.erase(5);
    expected.erase(18);
    EXPECT_EQ(found(grid, crowded), expected);
    EXPECT_EQ(found(grid, box_at(150, 150)), (std::set<int>{0, 3, 7, 12, 19}));

    // Back in, and one more than ever.
    grid.place(3, crowded);
    grid.place(25, crowded);
    expected.insert({3, 25});
    EXPECT_EQ(found(grid, crowded), expected);
}

TEST(ColliderGrid, BoxesOutsideTheGridAreFoundByEveryQuery) {
    ColliderGrid grid;
    grid.lay_out({Vec3(0), Vec3(100, 1, 100)}, 4);
    grid.place(0, box_at(-50, 50));                           // outside
    grid.place(1, {Vec3(0, 0, 0), Vec3(100000, 1, 100000)});  // past the grid
    grid.place(2, {Vec3(NAN, 0, 0), Vec3(1, 1, 1)});          // not finite
    grid.place(3, box_at(90, 90));
    EXPECT_EQ(grid.aside(), 3u);
    EXPECT_EQ(found(grid, box_at(10, 10)), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(found(grid, box_at(90, 90)), (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
