#include "engine/physics/collider_snapshot.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/scene_object.h"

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
    entries_.resize(colliders.size());
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& e = entries_[i];
        e.collider = colliders[i];
        e.body = nearest_body(colliders[i]->object(), bodies);
        e.trigger = colliders[i]->is_trigger;
        refresh(e);
    }
}

void ColliderSnapshot::refresh(ColliderEntry& entry) {
    entry.shape = entry.collider->world_shape();
    entry.bounds = shape_bounds(entry.shape);
}

void ColliderSnapshot::refresh_body(const Rigidbody& body) {
    for (auto& e : entries_)
        if (e.body == &body) refresh(e);
}

const std::vector<std::pair<Collider*, Collider*>>& ColliderSnapshot::trigger_pairs() {
    pairs_.clear();
    order_.resize(entries_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(),
              [&](int a, int b) { return entries_[a].bounds.min.x < entries_[b].bounds.min.x; });
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const ColliderEntry& a = entries_[order_[i]];
        for (std::size_t j = i + 1; j < order_.size(); ++j) {
            const ColliderEntry& b = entries_[order_[j]];
            if (b.bounds.min.x > a.bounds.max.x) break;  // nothing further along x reaches a
            if ((!a.trigger && !b.trigger) || !a.bounds.intersects(b.bounds)) continue;
            if ((a.body && a.body == b.body) || &a.collider->object() == &b.collider->object())
                continue;
            if (shapes_overlap(a.shape, b.shape)) pairs_.emplace_back(a.collider, b.collider);
        }
    }
    return pairs_;
}

}  // namespace engine
