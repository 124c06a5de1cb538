// BoxGrid: world boxes filed in columns of a coarse grid over x and z, each box in the column
// of its centre. A column keeps a box around everything filed in it, so a query that rejects
// the column's box rejects all of its boxes at once; a test that passes for a box passes for
// any box around it (a view volume's plane test does), so nothing it would accept is left out.
// Boxes that are not finite sit in a column that every query visits. Owned by the renderer
// visibility; main thread.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/bounds.h"

namespace engine {

class BoxGrid {
  public:
    static constexpr float kColumn = 128;  // metres across a column

    // Files the box under `id` (a small number: ids index a table), or moves it there.
    void place(int id, const Bounds& box);
    void remove(int id);  // nothing when the id is not filed
    bool placed(int id) const;

    // Calls visit(id) for every box in the columns whose box passes `accepts`.
    template <typename Accepts, typename Visit>
    void query(Accepts&& accepts, Visit&& visit) {
        for (Column& column : columns_) {
            if (column.ids.empty()) continue;
            if (!column.always && !accepts(column.box)) continue;
            if (!column.tight) {
                tighten(column);
                if (!column.always && !accepts(column.box)) continue;
            }
            for (int id : column.ids) visit(id);
        }
    }

  private:
    struct Column {
        Bounds box;
        bool tight = true;    // the box is the union of those filed (else it may be larger)
        bool always = false;  // the column of boxes that are not finite
        std::vector<int> ids;
    };
    struct Place {
        int column = -1;
        int index = 0;          // in the column's ids
        std::uint64_t key = 0;  // of the column
        Bounds box;
    };
    static constexpr std::uint64_t kNotFinite = ~std::uint64_t{0};  // the key of that column

    static std::uint64_t key_of(const Bounds& box);
    int column_for(std::uint64_t key);
    void tighten(Column& column) const;

    std::vector<Place> places_;  // by id
    std::vector<Column> columns_;
    std::unordered_map<std::uint64_t, int> column_at_;
};

}  // namespace engine
