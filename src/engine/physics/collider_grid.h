// ColliderGrid: the colliders' world bounds filed in the square cells of a grid over x and z
// that they reach, so the colliders near a box are found without going through all of them.
// The grid covers the stretch the boxes had when it was laid out; a box that reaches outside
// it, reaches more than kMostCells cells or is not finite is kept aside and found by every
// query. A cell holds its first few ids itself, so a query mostly reads one line per cell.
// Owned by the collider snapshot; main thread, Physics phase.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/bounds.h"

namespace engine {

class ColliderGrid {
  public:
    static constexpr float kCell = 32;  // metres across a cell, at the least
    static constexpr int kMostCells = 256;

    // Empties the grid and lays its cells over `extent`, for about `boxes` boxes.
    void lay_out(const Bounds& extent, std::size_t boxes);
    // Files the box under `id` (a small number: ids index a table), or moves it there.
    void place(int id, const Bounds& box);
    void remove(int id);
    std::size_t aside() const { return aside_.size(); }
    // Asks for the cells the box reaches to be fetched, a few queries ahead of its own.
    void prefetch_cells(const Bounds& box) const;
    // Calls visit(id) for every box filed in a cell the box reaches or kept aside; an id may
    // come more than once.
    template <typename Visit>
    void query(const Bounds& box, Visit&& visit) const {
        for (int id : aside_) visit(id);
        const Span span = span_of(box);
        if (span.aside) {
            for (std::size_t id = 0; id < spans_.size(); ++id)
                if (spans_[id].placed && !spans_[id].aside) visit(static_cast<int>(id));
            return;
        }
        for (int z = span.z0; z <= span.z1; ++z)
            for (int x = span.x0; x <= span.x1; ++x) {
                const Cell& c = cells_[cell(x, z)];
                const int held = std::min(c.count, Cell::kHeld);
                for (int k = 0; k < held; ++k) visit(c.ids[k]);
                if (c.count > Cell::kHeld)
                    for (int id : overflow_[static_cast<std::size_t>(c.overflow)]) visit(id);
            }
    }

  private:
    struct Cell {
        static constexpr int kHeld = 6;  // ids kept in the cell; the rest go to its overflow
        int count = 0;
        int overflow = -1;  // in overflow_, once the cell had more than kHeld ids
        int ids[kHeld];
    };
    struct Span {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool aside = false;
        bool placed = false;
    };
    Span span_of(const Bounds& box) const;
    std::size_t cell(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(x);
    }

    void add_to(Cell& cell, int id);
    void remove_from(Cell& cell, int id);

    float cell_size_ = kCell;
    double per_cell_ = 1 / kCell;  // cells per metre
    float min_x_ = 0, min_z_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<Cell> cells_;  // rows of columns
    std::vector<std::vector<int>> overflow_;
    std::vector<Span> spans_;  // by id
    std::vector<int> aside_;
};

}  // namespace engine
