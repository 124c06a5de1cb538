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

void ColliderSnapshot::rebuild(const std::vector<Collider*>& colliders,
                               const std::vector<Rigidbody*>& bodies) {
    bodies_ = &bodies;
    entries_.resize(colliders.size());
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        entries_[i].collider = colliders[i];
        refresh(entries_[i]);
    }
    pairs_stale_ = true;
}

void ColliderSnapshot::refresh(ColliderEntry& entry) {
    const Collider& c = *entry.collider;
    entry.object = &c.object();
    entry.world = &c.world();
    entry.move_slot = entry.object->move_slot();
    entry.move_stamp = entry.world->move_stamp(entry.move_slot);
    c.transform().world_version();  // brings the world values up to date: the next change stamps
    entry.settings = c.shape_settings();
    entry.trigger = entry.settings.is_trigger;
    entry.body = bodies_ ? nearest_body(c.object(), *bodies_) : nullptr;
    entry.shape = c.world_shape();
    entry.bounds = shape_bounds(entry.shape);
    pairs_stale_ = true;
}

void ColliderSnapshot::refresh_changed() {
    // The colliders lie scattered over the heap: those a few entries on are fetched while one is
    // compared (their objects are not visited: the move stamps tell what moved).
    constexpr std::size_t kAhead = 24;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i + kAhead < entries_.size()) {
            prefetch(*entries_[i + kAhead].collider);
        }
        ColliderEntry& e = entries_[i];
        // A new parent changes the world version too, so the body is looked up again then.
        if (e.move_stamp != e.world->move_stamp(e.move_slot) ||
            e.settings != e.collider->shape_settings())
            refresh(e);
    }
}

void ColliderSnapshot::refresh_body(const Rigidbody& body) {
    for (auto& e : entries_)
        if (e.body == &body) refresh(e);
}

const std::vector<std::pair<Collider*, Collider*>>& ColliderSnapshot::trigger_pairs() {
    return pairs_stale_ ? search_trigger_pairs() : pairs_;
}

const std::vector<std::pair<Collider*, Collider*>>& ColliderSnapshot::search_trigger_pairs() {
    pairs_stale_ = false;
    pairs_.clear();
    slots_.clear();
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
                if ((a.body && a.body == b.body) || a.object == b.object) continue;
                if (shapes_overlap(a.shape, b.shape)) pairs_.emplace_back(a.collider, b.collider);
            }
        }
    }
    return pairs_;
}

}  // namespace engine
