#include "engine/physics/collider_snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/prefetch.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Rigidbody* nearest_body(const SceneObject& object, const std::vector<Rigidbody*>& bodies) {
    if (bodies.empty()) return nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (Rigidbody* body : bodies)
            if (&body->object() == o) return body;
    return nullptr;
}

ColliderSnapshot::ColliderSnapshot(World& world)
    : world_(world), move_reader_(world.add_move_reader()) {}

ColliderSnapshot::~ColliderSnapshot() {
    world_.remove_move_reader(move_reader_);
}

void ColliderSnapshot::rebuild(const std::vector<Collider*>& colliders,
                               const std::vector<Rigidbody*>& bodies) {
    bodies_ = &bodies;
    world_.take_moves(move_reader_, [](std::uint32_t) {});  // every entry is taken below
    changed_.clear();
    entries_.resize(colliders.size());
    taken_.clear();
    is_taken_.assign(entries_.size(), 0);
    first_on_slot_.clear();
    next_on_slot_.assign(entries_.size(), -1);
    for (std::size_t i = entries_.size(); i-- > 0;) {
        ColliderEntry& e = entries_[i];
        e.collider = colliders[i];
        refresh(e);
        if (e.move_slot >= first_on_slot_.size()) first_on_slot_.resize(e.move_slot + 1, -1);
        next_on_slot_[i] = first_on_slot_[e.move_slot];
        first_on_slot_[e.move_slot] = static_cast<int>(i);
    }
}

void ColliderSnapshot::note_changed(int index) {
    changed_.push_back(index);
}

void ColliderSnapshot::refresh(ColliderEntry& entry) {
    const Collider& c = *entry.collider;
    entry.move_slot = c.object().move_slot();
    entry.move_stamp = world_.move_stamp(entry.move_slot);
    c.transform().world_version();  // brings the world values up to date: the next change stamps
    entry.trigger = c.is_trigger();
    entry.body = bodies_ ? nearest_body(c.object(), *bodies_) : nullptr;
    entry.shape = c.world_shape();
    entry.bounds = shape_bounds(entry.shape);
    const auto index = static_cast<std::size_t>(&entry - entries_.data());
    if (index >= is_taken_.size()) is_taken_.resize(entries_.size(), 0);
    if (!is_taken_[index]) {
        is_taken_[index] = 1;
        taken_.push_back(static_cast<int>(index));
    }
}

void ColliderSnapshot::refresh_changed() {
    // A new parent changes the world values too, so the body is looked up again then.
    world_.take_moves(move_reader_, [this](std::uint32_t slot) {
        if (slot >= first_on_slot_.size()) return;
        for (int i = first_on_slot_[slot]; i >= 0; i = next_on_slot_[static_cast<std::size_t>(i)]) {
            ColliderEntry& e = entries_[static_cast<std::size_t>(i)];
            if (e.move_stamp != world_.move_stamp(slot)) refresh(e);
        }
    });
    for (int i : changed_) refresh(entries_[static_cast<std::size_t>(i)]);
    changed_.clear();
}

void ColliderSnapshot::refresh_body(const Rigidbody& body) {
    for (auto& e : entries_)
        if (e.body == &body) refresh(e);
}

const std::vector<ColliderSnapshot::Pair>& ColliderSnapshot::search_trigger_pairs() {
    pairs_.clear();
    slots_.clear();
    found_.clear();
    keep_anew_ = true;
    taken_.clear();
    is_taken_.assign(entries_.size(), 0);
    float depth = 0;  // of the deepest trigger along z
    float width = 0;  // of the widest along x
    float top = std::numeric_limits<float>::infinity();
    for (const auto& e : entries_) {
        if (!e.trigger) continue;
        depth = std::max(depth, e.bounds.max.z - e.bounds.min.z);
        width = std::max(width, e.bounds.max.x - e.bounds.min.x);
        top = std::min(top, e.bounds.min.z);
    }
    if (!std::isfinite(top) || !std::isfinite(depth) || !std::isfinite(width)) return pairs_;
    // Rows at least as deep as any trigger: a trigger reaches at most into the next row.
    const float row_depth = std::max(depth, 1e-3f);
    auto row_of = [&](float z) {
        constexpr float kLastRow = 1 << 30;
        const float r = std::floor((z - top) / row_depth);
        if (!(r >= -1.0f)) return -1;  // above every trigger (or not a number)
        return static_cast<int>(std::min(r, kLastRow));
    };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        if (e.trigger) slots_.push_back({row_of(e.bounds.min.z), e.bounds.min.x, int(i)});
    }
    auto before = [](const TriggerSlot& a, const TriggerSlot& b) {
        return a.row != b.row ? a.row < b.row : a.min_x < b.min_x;
    };
    std::sort(slots_.begin(), slots_.end(), before);
    const int last_row = slots_.back().row;
    constexpr float kLeftmost = -std::numeric_limits<float>::infinity();
    // Where each row starts, while the rows are not far more than the triggers (else the
    // rows are found by halving).
    row_starts_.clear();
    const bool indexed = last_row + 1 <= 4 * static_cast<int>(slots_.size()) + 64;
    if (indexed) {
        row_starts_.resize(static_cast<std::size_t>(last_row) + 3, slots_.size());
        for (std::size_t s = slots_.size(); s-- > 0;)
            row_starts_[static_cast<std::size_t>(slots_[s].row + 1)] = s;
        for (std::size_t r = row_starts_.size() - 1; r-- > 0;)
            row_starts_[r] = std::min(row_starts_[r], row_starts_[r + 1]);
    }
    auto row_start = [&](int row) {
        if (indexed) return slots_.begin() + static_cast<std::ptrdiff_t>(row_starts_[row + 1]);
        return std::lower_bound(slots_.begin(), slots_.end(), TriggerSlot{row, kLeftmost, 0},
                                before);
    };

    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const ColliderEntry& a = entries_[i];
        // Triggers that may touch it start at most one trigger depth above its top, and at
        // most one trigger width left of its left side; rows without triggers are stepped over.
        const int end = std::min(row_of(a.bounds.max.z), last_row);
        const int begin = row_of(a.bounds.min.z - row_depth);
        auto next = begin > last_row ? slots_.end() : row_start(begin);
        while (next != slots_.end() && next->row <= end) {
            const int row = next->row;
            const auto row_end = row_start(row + 1);
            auto it = std::lower_bound(next, row_end, TriggerSlot{row, a.bounds.min.x - width, 0},
                                       before);
            next = row_end;
            for (; it != row_end && it->min_x <= a.bounds.max.x; ++it) {
                const int j = it->entry;
                // Two triggers find each other: keep the pair once.
                if (j == int(i) || (a.trigger && j < int(i))) continue;
                const ColliderEntry& b = entries_[j];
                if (!a.bounds.intersects(b.bounds)) continue;
                if ((a.body && a.body == b.body) || a.move_slot == b.move_slot) continue;
                if (!shapes_overlap(a.shape, b.shape)) continue;
                pairs_.emplace_back(a.collider, b.collider);
                found_.emplace_back(int(i), j);
            }
        }
    }
    return pairs_;
}

void ColliderSnapshot::lay_out_grid() {
    Bounds extent{Vec3(std::numeric_limits<float>::infinity()),
                  Vec3(-std::numeric_limits<float>::infinity())};
    for (const auto& e : entries_) {
        const Vec3 size = e.bounds.size();
        // The stretch of the boxes that fit in cells: the others are kept aside anyway.
        if (std::isfinite(size.x) && std::isfinite(size.z) &&
            std::max(size.x, size.z) <= ColliderGrid::kCell * 8)
            extent.encapsulate(e.bounds);
    }
    grid_.lay_out(extent, entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        grid_.place(static_cast<int>(i), entries_[i].bounds);
    laid_aside_ = grid_.aside();
}

bool ColliderSnapshot::pair_of(int i, int j) const {
    const bool i_trigger = entries_[static_cast<std::size_t>(i)].trigger;
    const bool j_trigger = entries_[static_cast<std::size_t>(j)].trigger;
    if (!i_trigger && !j_trigger) return false;
    // As the search meets them: two triggers from the earlier entry, else from the other side.
    if (i_trigger && j_trigger ? j < i : i_trigger) std::swap(i, j);
    const ColliderEntry& a = entries_[static_cast<std::size_t>(i)];
    const ColliderEntry& b = entries_[static_cast<std::size_t>(j)];
    if (!a.bounds.intersects(b.bounds)) return false;
    if ((a.body && a.body == b.body) || a.move_slot == b.move_slot) return false;
    return shapes_overlap(a.shape, b.shape);
}

void ColliderSnapshot::keep_pair(int i, int j) {
    partners_[static_cast<std::size_t>(i)].push_back(j);
    partners_[static_cast<std::size_t>(j)].push_back(i);
}

void ColliderSnapshot::pair_changes(std::vector<Pair>& ended, std::vector<Pair>& started) {
    ended.clear();
    started.clear();
    if (keep_anew_) {
        // The first call after a search keeps what it found (a frame that searches does not
        // need the grid).
        keep_anew_ = false;
        partners_.assign(entries_.size(), {});
        for (auto [i, j] : found_) keep_pair(i, j);
        met_.assign(entries_.size(), 0);
        lay_out_grid();
    } else if (grid_.aside() > laid_aside_ + 64 + entries_.size() / 8) {
        lay_out_grid();  // many boxes moved off the grid: laid out again over where they are
    }
    for (int i : taken_) grid_.place(i, entries_[static_cast<std::size_t>(i)].bounds);
    // The entries taken again lie anywhere on the map: while one is looked at, the cells of one
    // a few places on are fetched, and the neighbours found in the cells fetched before.
    constexpr std::size_t kCellsAhead = 6, kNeighboursAhead = 3;
    auto neighbour_lines = [this](int j) {
        prefetch(&entries_[static_cast<std::size_t>(j)], sizeof(ColliderEntry));
    };
    auto ahead = [this](std::size_t k) -> const Bounds* {
        return k < taken_.size() ? &entries_[static_cast<std::size_t>(taken_[k])].bounds : nullptr;
    };
    for (std::size_t k = 0; k < kCellsAhead; ++k)
        if (const Bounds* b = ahead(k)) grid_.prefetch_cells(*b);
    for (std::size_t k = 0; k < kNeighboursAhead; ++k)
        if (const Bounds* b = ahead(k)) grid_.query(*b, neighbour_lines);
    for (std::size_t k = 0; k < taken_.size(); ++k) {
        if (const Bounds* b = ahead(k + kCellsAhead)) grid_.prefetch_cells(*b);
        if (const Bounds* b = ahead(k + kNeighboursAhead)) grid_.query(*b, neighbour_lines);
        const int i = taken_[k];
        const ColliderEntry& mine = entries_[static_cast<std::size_t>(i)];
        near_.clear();
        ++queries_;
        grid_.query(mine.bounds, [&](int j) {
            if (j == i || met_[static_cast<std::size_t>(j)] == queries_) return;
            met_[static_cast<std::size_t>(j)] = queries_;
            if (pair_of(i, j)) near_.push_back(j);
        });
        // The partners are the ones near now; those that left and came are told to the others.
        had_.swap(partners_[static_cast<std::size_t>(i)]);
        partners_[static_cast<std::size_t>(i)].assign(near_.begin(), near_.end());
        for (int j : had_) {
            if (std::find(near_.begin(), near_.end(), j) != near_.end()) continue;
            std::erase(partners_[static_cast<std::size_t>(j)], i);
            ended.emplace_back(mine.collider, entries_[static_cast<std::size_t>(j)].collider);
        }
        for (int j : near_) {
            if (std::find(had_.begin(), had_.end(), j) != had_.end()) continue;
            partners_[static_cast<std::size_t>(j)].push_back(i);
            started.emplace_back(mine.collider, entries_[static_cast<std::size_t>(j)].collider);
        }
    }
    for (int i : taken_) is_taken_[static_cast<std::size_t>(i)] = 0;
    taken_.clear();
}

}  // namespace engine
