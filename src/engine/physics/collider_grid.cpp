/*
 * Files ids under the range of cells their boxes cover, and remembers that range per id so a later
 * move or removal can find the same cells again. Laying out fixes the cell size and origin and
 * forgets all ids, so each box must be placed again afterwards. Ids without a usable range go to
 * the aside list instead.
 */
#include "engine/physics/collider_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/prefetch.h"

namespace engine {

void ColliderGrid::lay_out(const Bounds& extent, std::size_t boxes) {
    cells_.clear();
    overflow_.clear();
    spans_.clear();
    aside_.clear();
    // With no columns or rows, span_of puts every box aside, so an empty or non-finite extent
    // still leaves a working grid.
    columns_ = rows_ = 0;
    const Vec3 size = extent.size();
    if (!std::isfinite(size.x) || !std::isfinite(size.z) || size.x < 0 || size.z < 0) return;
    // Not many more cells than boxes: a wide stretch gets wider cells.
    const double most = 4.0 * static_cast<double>(boxes) + 1024;
    // For 100 boxes over 3200 by 3200 metres the limit is 1424 cells: sides of 32 and 64 give
    // 10201 and 2601, so the side ends at 128 with 676.
    double side = kCell;
    while ((std::floor(size.x / side) + 1) * (std::floor(size.z / side) + 1) > most) side *= 2;
    cell_size_ = static_cast<float>(side);
    per_cell_ = 1 / side;
    min_x_ = extent.min.x;
    min_z_ = extent.min.z;
    columns_ = static_cast<int>(std::floor(size.x / side)) + 1;
    rows_ = static_cast<int>(std::floor(size.z / side)) + 1;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
}

ColliderGrid::Span ColliderGrid::span_of(const Bounds& box) const {
    Span span;
    span.aside = true;
    // In cells from the grid's corner; inside the grid they are not negative, so the whole
    // cells are what the conversion to int keeps.
    const double x0 = (static_cast<double>(box.min.x) - min_x_) * per_cell_;
    const double z0 = (static_cast<double>(box.min.z) - min_z_) * per_cell_;
    const double x1 = (static_cast<double>(box.max.x) - min_x_) * per_cell_;
    const double z1 = (static_cast<double>(box.max.z) - min_z_) * per_cell_;
    // Outside the grid, not finite (no comparison holds) or reaching too many cells.
    if (!(x0 >= 0 && z0 >= 0 && x1 < columns_ && z1 < rows_ && x0 <= x1 && z0 <= z1)) return span;
    span = {static_cast<int>(x0),
            static_cast<int>(z0),
            static_cast<int>(x1),
            static_cast<int>(z1),
            false,
            false};
    // Bounds the cost of filing one box: 16 by 16 cells still fits, 17 by 16 goes aside.
    if ((span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) > kMostCells) return Span{.aside = true};
    return span;
}

void ColliderGrid::prefetch_cells(const Bounds& box) const {
    constexpr int kMostFetched = 8;
    const Span span = span_of(box);
    // A wide box is not prefetched at all; this is only a hint, so results do not depend on it.
    if (span.aside || (span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) > kMostFetched) return;
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x) prefetch(&cells_[cell(x, z)], sizeof(Cell));
}

void ColliderGrid::place(int id, const Bounds& box) {
    if (id >= static_cast<int>(spans_.size())) spans_.resize(static_cast<std::size_t>(id) + 1);
    Span span = span_of(box);
    const Span& old = spans_[static_cast<std::size_t>(id)];
    // A box that moved within the same cells needs no refiling, since the grid stores ids and not
    // bounds.
    if (old.placed && old.aside == span.aside && old.x0 == span.x0 && old.z0 == span.z0 &&
        old.x1 == span.x1 && old.z1 == span.z1)
        return;
    // Must run before the new span is stored: remove reads the old one to know which cells hold
    // the id.
    remove(id);
    span.placed = true;
    spans_[static_cast<std::size_t>(id)] = span;
    if (span.aside) {
        aside_.push_back(id);
        return;
    }
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x) add_to(cells_[cell(x, z)], id);
}

void ColliderGrid::remove(int id) {
    // Removing an id that was never placed, or was removed already, does nothing.
    if (id >= static_cast<int>(spans_.size())) return;
    Span& span = spans_[static_cast<std::size_t>(id)];
    if (!span.placed) return;
    span.placed = false;
    if (span.aside) {
        std::erase(aside_, id);
        return;
    }
    for (int z = span.z0; z <= span.z1; ++z)
        for (int x = span.x0; x <= span.x1; ++x) remove_from(cells_[cell(x, z)], id);
}

void ColliderGrid::add_to(Cell& cell, int id) {
    if (cell.count < Cell::kHeld) {
        cell.ids[cell.count++] = id;
        return;
    }
    // The overflow list is made once per cell and keeps its index when it empties, so a cell that
    // fills again reuses it.
    if (cell.overflow < 0) {
        cell.overflow = static_cast<int>(overflow_.size());
        overflow_.emplace_back();
    }
    overflow_[static_cast<std::size_t>(cell.overflow)].push_back(id);
    ++cell.count;
}

// The id found is replaced by the cell's last one.
void ColliderGrid::remove_from(Cell& cell, int id) {
    // The cell's own slots are full whenever count exceeds kHeld, so the overflow list then holds
    // count - kHeld ids and is not empty.
    std::vector<int>* more =
        cell.count > Cell::kHeld ? &overflow_[static_cast<std::size_t>(cell.overflow)] : nullptr;
    int* at = std::find(cell.ids, cell.ids + std::min(cell.count, Cell::kHeld), id);
    if (at == cell.ids + std::min(cell.count, Cell::kHeld)) {
        if (!more) return;
        auto in_more = std::find(more->begin(), more->end(), id);
        if (in_more == more->end()) return;
        *in_more = more->back();
        more->pop_back();
        --cell.count;
        return;
    }
    // Refilling the gap from the overflow keeps the own slots full, as query relies on when it
    // reads min(count, kHeld) of them. With 8 ids, removing an own one leaves 6 there and 1 in
    // overflow.
    if (more) {
        *at = more->back();
        more->pop_back();
    } else {
        *at = cell.ids[cell.count - 1];
    }
    --cell.count;
}

}  // namespace engine
