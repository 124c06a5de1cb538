/*
 * Files each box by the column of its centre and keeps three tables in step: a place per id, the
 * ids per column, and the key-to-column map. Moves and removals only mark a column's box as loose;
 * the query recomputes it when that column next passes the coarse test. Columns are never erased,
 * so a stored column number stays valid.
 */
#include "engine/render/box_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool finite(const Bounds& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

std::int64_t column_index(float at) {
    constexpr double kFarthest = 1 << 30;
    const double index = std::floor(static_cast<double>(at) / BoxGrid::kColumn);
    // Clamping keeps the index within 32 bits for the key; centres beyond the limit share the
    // outermost column. Floor, not truncation, puts -1 in column -1 and 1 in column 0.
    return static_cast<std::int64_t>(std::clamp(index, -kFarthest, kFarthest));
}

}  // namespace

std::uint64_t BoxGrid::key_of(const Bounds& box) {
    if (!finite(box)) return kNotFinite;
    const Vec3 centre = box.center();
    return (static_cast<std::uint64_t>(column_index(centre.x)) << 32) ^
           static_cast<std::uint32_t>(column_index(centre.z));
}

int BoxGrid::column_for(std::uint64_t key) {
    auto [it, made] = column_at_.try_emplace(key, static_cast<int>(columns_.size()));
    if (made) {
        columns_.emplace_back();
        columns_.back().always = key == kNotFinite;
    }
    return it->second;
}

void BoxGrid::place(int id, const Bounds& box) {
    if (id >= static_cast<int>(places_.size())) places_.resize(static_cast<std::size_t>(id) + 1);
    Place& place = places_[static_cast<std::size_t>(id)];
    const std::uint64_t key = key_of(box);
    // A box that stays in its column (most moves) needs no look-up of the column.
    if (place.column < 0 || place.key != key) {
        // May grow columns_, so it runs before any reference into that vector is taken.
        const int column = column_for(key);
        remove(id);
        Column& to = columns_[static_cast<std::size_t>(column)];
        place.column = column;
        place.key = key;
        place.index = static_cast<int>(to.ids.size());
        to.ids.push_back(id);
        if (to.ids.size() == 1) {
            // An emptied column still has its old box, so the first id replaces it.
            to.box = box;
            to.tight = true;
        }
    } else {
        columns_[static_cast<std::size_t>(place.column)].tight =
            false;  // the old box may have set it
    }
    place.box = box;
    Column& in = columns_[static_cast<std::size_t>(place.column)];
    in.box.encapsulate(box);
}

void BoxGrid::remove(int id) {
    if (!placed(id)) return;
    Place& place = places_[static_cast<std::size_t>(id)];
    Column& column = columns_[static_cast<std::size_t>(place.column)];
    // The last id fills the gap: removing 4 from {4, 7, 9} leaves {9, 7}, with 9 now at index 0.
    // This reorders ids, so a query's visit must not call it.
    const int last = column.ids.back();
    column.ids[static_cast<std::size_t>(place.index)] = last;
    places_[static_cast<std::size_t>(last)].index = place.index;
    column.ids.pop_back();
    column.tight = false;
    place.column = -1;
}

bool BoxGrid::placed(int id) const {
    return id >= 0 && id < static_cast<int>(places_.size()) &&
           places_[static_cast<std::size_t>(id)].column >= 0;
}

void BoxGrid::tighten(Column& column) const {
    column.tight = true;
    if (column.ids.empty()) return;
    column.box = places_[static_cast<std::size_t>(column.ids.front())].box;
    for (int id : column.ids) column.box.encapsulate(places_[static_cast<std::size_t>(id)].box);
}

}  // namespace engine
