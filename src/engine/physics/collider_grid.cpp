/*
 * Files boxes by the x and z cells they reach. Laying out fixes the origin, cell size and counts
 * that every later span is computed from, and forgets all ids, so each box must be placed again
 * afterwards. The span kept per id records exactly which lists hold it, which is how moving and
 * removing find them without a search of the grid.
 */
#include "engine/physics/collider_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ColliderGrid::lay_out(const Bounds& extent, std::size_t boxes) {
    cells_.clear();
    spans_.clear();
    aside_.clear();
    columns_ = rows_ = 0;
    const Vec3 size = extent.size();
    // An extent that gathered no boxes is inverted and infinite, and stops here; with no columns
    // or rows, every box then goes aside.
    if (!std::isfinite(size.x) || !std::isfinite(size.z) || size.x < 0 || size.z < 0) return;
    // Not many more cells than boxes: a wide stretch gets wider cells.
    const double most = 4.0 * static_cast<double>(boxes) + 1024;
    // For 100 boxes the limit is 1424 cells: a 3200 by 3200 stretch needs 10201 at 32, 2601 at 64
    // and 676 at 128, so 128 is taken.
    double side = kCell;
    while ((std::floor(size.x / side) + 1) * (std::floor(size.z / side) + 1) > most) side *= 2;
    cell_size_ = static_cast<float>(side);
    min_x_ = extent.min.x;
    min_z_ = extent.min.z;
    columns_ = static_cast<int>(std::floor(size.x / side)) + 1;
    rows_ = static_cast<int>(std::floor(size.z / side)) + 1;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
}

ColliderGrid::Span ColliderGrid::span_of(const Bounds& box) const {
    Span span;
    span.aside = true;
    const double x0 = std::floor((static_cast<double>(box.min.x) - min_x_) / cell_size_);
    const double z0 = std::floor((static_cast<double>(box.min.z) - min_z_) / cell_size_);
    const double x1 = std::floor((static_cast<double>(box.max.x) - min_x_) / cell_size_);
    const double z1 = std::floor((static_cast<double>(box.max.z) - min_z_) / cell_size_);
    // Outside the grid, not finite (no comparison holds) or reaching too many cells.
    if (!(x0 >= 0 && z0 >= 0 && x1 < columns_ && z1 < rows_ && x0 <= x1 && z0 <= z1)) return span;
    // 16 by 16 cells still fit; 17 by 16 make 272 and go aside.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) return span;
    span = {static_cast<int>(x0),
            static_cast<int>(z0),
            static_cast<int>(x1),
            static_cast<int>(z1),
            false,
            false};
    return span;
}

void ColliderGrid::place(int id, const Bounds& box) {
    if (id >= static_cast<int>(spans_.size())) spans_.resize(static_cast<std::size_t>(id) + 1);
    Span span = span_of(box);
    const Span& old = spans_[static_cast<std::size_t>(id)];
    // A box that moved within the same cells leaves the lists untouched.
    if (old.placed && old.aside == span.aside && old.x0 == span.x0 && old.z0 == span.z0 &&
        old.x1 == span.x1 && old.z1 == span.z1)
        return;
    // Must come before the new span is stored, since removal reads the old one to find the lists.
    remove(id);
    span.placed = true;
    spans_[static_cast<std::size_t>(id)] = span;
    if (span.aside) {
        aside_.push_back(id);
        return;
    }
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x) cells_[cell(x, z)].push_back(id);
}

void ColliderGrid::remove(int id) {
    if (id >= static_cast<int>(spans_.size())) return;
    Span& span = spans_[static_cast<std::size_t>(id)];
    if (!span.placed) return;
    span.placed = false;
    if (span.aside) {
        std::erase(aside_, id);
        return;
    }
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x) {
            auto& ids = cells_[cell(x, z)];
            // The last id fills the gap, so order within a cell is not kept.
            if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) {
                *at = ids.back();
                ids.pop_back();
            }
        }
}

}  // namespace engine
