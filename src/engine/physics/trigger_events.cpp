#include "engine/physics/trigger_events.h"

#include <algorithm>
#include <functional>

#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace engine {

std::size_t TriggerEvents::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.a);
    return h ^ (std::hash<const void*>{}(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TriggerEvents::Key TriggerEvents::key_of(Collider* x, Collider* y) {
    return x->registry_serial_ < y->registry_serial_ ? Key{x, y} : Key{y, x};
}

bool TriggerEvents::earlier(const Held& x, const Held& y) {
    auto order = [](const Held& h) {
        return std::pair(h.a->registry_serial_, h.b->registry_serial_);
    };
    return order(x) < order(y);
}

TriggerEvents::Held TriggerEvents::hold(const Key& key) {
    return Held{std::static_pointer_cast<Collider>(key.a->shared_from_this()),
                std::static_pointer_cast<Collider>(key.b->shared_from_this()),
                key.a->object().shared_from_this(), key.b->object().shared_from_this()};
}

void TriggerEvents::notify(Collider& receiver_side, Collider& other, bool enter) {
    SceneObject& object = receiver_side.object();
    if (object.destroyed() || !object.active_in_hierarchy()) return;
    auto components = object.components();  // handlers may add or remove components
    for (auto& c : components) {
        if (!c->active_and_enabled()) continue;
        if (enter)
            c->on_trigger_enter(other);
        else
            c->on_trigger_exit(other);
    }
}

void TriggerEvents::deliver(const Held& pair, bool enter) {
    notify(*pair.a, *pair.b, enter);
    notify(*pair.b, *pair.a, enter);
}

void TriggerEvents::forget(Collider& collider) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->a == &collider || it->b == &collider) {
            left_.push_back(hold(*it));
            it = touching_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TriggerEvents::update(const std::vector<std::pair<Collider*, Collider*>>& overlapping) {
    std::unordered_set<Key, KeyHash> now;
    now.reserve(overlapping.size());
    for (auto [x, y] : overlapping) now.insert(key_of(x, y));

    // Take hold of every pair that changes before any handler runs.
    std::vector<std::pair<Key, Held>> exits;
    std::vector<std::pair<Key, Held>> enters;
    for (const Key& k : touching_)
        if (!now.count(k)) exits.emplace_back(k, hold(k));
    for (const Key& k : now)
        if (!touching_.count(k)) enters.emplace_back(k, hold(k));
    auto by_registration = [](const auto& x, const auto& y) { return earlier(x.second, y.second); };
    std::sort(exits.begin(), exits.end(), by_registration);
    std::sort(enters.begin(), enters.end(), by_registration);

    bool delivered = false;
    auto deliver_left = [&] {
        while (!left_.empty()) {
            auto batch = std::move(left_);
            left_.clear();
            std::sort(batch.begin(), batch.end(), earlier);
            for (const Held& pair : batch) deliver(pair, false);
            delivered = true;
        }
    };
    deliver_left();
    for (auto& [k, pair] : exits) {
        // A pair whose collider left meanwhile was moved to left_ and exits there.
        if (touching_.erase(k) == 0) continue;
        deliver(pair, false);
        delivered = true;
    }
    for (auto& [k, pair] : enters) {
        if (pair.a->registry_index_ < 0 || pair.b->registry_index_ < 0) continue;
        if (!touching_.insert(k).second) continue;
        deliver(pair, true);
        delivered = true;
    }
    deliver_left();
    return delivered;
}

}  // namespace engine
