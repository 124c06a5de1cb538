/*
 * Compares the pairs that touched before with those that touch now and sends the differences as
 * events. update finds them by merging two sorted lists, update_changes takes them ready-made, and
 * both hand held pairs to deliver_changes. forget moves the pairs of a leaving collider from
 * touching_ to left_, which deliver_changes empties before and after the other events. touching_
 * is brought up to date before a pair is delivered, because handlers can cause calls to forget.
 */
#include "engine/physics/trigger_events.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene_object.h"

namespace engine {

TriggerEvents::Key TriggerEvents::key_of(Collider* x, Collider* y) {
    // Either order of arguments gives one key: serials 7 and 3 become (3, 7).
    if (x->registry_serial_ > y->registry_serial_) std::swap(x, y);
    return Key{x->registry_serial_, y->registry_serial_, x, y};
}

// The raw pointers in the key must still be alive here.
TriggerEvents::Held TriggerEvents::hold(const Key& key) {
    return Held{key, std::static_pointer_cast<Collider>(key.first->shared_from_this()),
                std::static_pointer_cast<Collider>(key.second->shared_from_this()),
                key.first->object().shared_from_this(), key.second->object().shared_from_this()};
}

void TriggerEvents::notify(Collider& receiver_side, Collider& other, bool enter) {
    SceneObject& object = receiver_side.object();
    if (object.destroyed() || !object.active_in_hierarchy()) return;
    auto components = object.components();  // handlers may add or remove components
    for (auto& c : components) {
        // Asked per component, since an earlier handler may have switched this one off.
        if (!c->active_and_enabled()) continue;
        if (enter)
            c->on_trigger_enter(other);
        else
            c->on_trigger_exit(other);
    }
}

void TriggerEvents::deliver(const Held& pair, bool enter) {
    notify(*pair.first, *pair.second, enter);
    notify(*pair.second, *pair.first, enter);
}

bool TriggerEvents::erase_touching(const Key& key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key);
    if (it == touching_.end() || *it != key) return false;
    touching_.erase(it);
    return true;
}

bool TriggerEvents::insert_touching(const Key& key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key);
    if (it != touching_.end() && *it == key) return false;
    touching_.insert(it, key);
    return true;
}

void TriggerEvents::forget(Collider& collider) {
    std::erase_if(touching_, [&](const Key& k) {
        if (k.first != &collider && k.second != &collider) return false;
        // Held at once: after this call the key's raw pointers may dangle.
        left_.push_back(hold(k));
        return true;
    });
}

bool TriggerEvents::update(const std::vector<std::pair<Collider*, Collider*>>& overlapping) {
    now_.clear();
    for (auto [x, y] : overlapping) now_.push_back(key_of(x, y));
    std::sort(now_.begin(), now_.end());

    // Take hold of every pair that changes before any handler runs; both lists come out in
    // registration order.
    std::vector<Held> exits;
    std::vector<Held> enters;
    auto was = touching_.begin();
    auto is = now_.begin();
    // Both lists are sorted, so one walk finds the changes. Touching (1,2), (1,3) against now
    // (1,3), (2,3) gives an exit for (1,2), nothing for (1,3) and an enter for (2,3).
    while (was != touching_.end() || is != now_.end()) {
        if (is == now_.end() || (was != touching_.end() && *was < *is)) {
            exits.push_back(hold(*was++));
        } else if (was == touching_.end() || *is < *was) {
            enters.push_back(hold(*is++));
        } else {
            ++was;
            ++is;
        }
    }

    return deliver_changes(exits, enters);
}

bool TriggerEvents::update_changes(const std::vector<std::pair<Collider*, Collider*>>& ended,
                                   const std::vector<std::pair<Collider*, Collider*>>& started) {
    std::vector<Held> exits;
    std::vector<Held> enters;
    for (auto [x, y] : ended) exits.push_back(hold(key_of(x, y)));
    for (auto [x, y] : started) enters.push_back(hold(key_of(x, y)));
    auto by_key = [](const Held& a, const Held& b) { return a.key < b.key; };
    std::sort(exits.begin(), exits.end(), by_key);
    std::sort(enters.begin(), enters.end(), by_key);
    return deliver_changes(exits, enters);
}

bool TriggerEvents::deliver_changes(const std::vector<Held>& exits,
                                    const std::vector<Held>& enters) {
    bool delivered = false;
    auto deliver_left = [&] {
        // Exit handlers can make more colliders leave, which fills left_ again, so this runs until
        // nothing is added.
        while (!left_.empty()) {
            auto batch = std::move(left_);
            left_.clear();
            std::sort(batch.begin(), batch.end(),
                      [](const Held& x, const Held& y) { return x.key < y.key; });
            for (const Held& pair : batch) deliver(pair, false);
            delivered = true;
        }
    };
    deliver_left();
    for (const Held& pair : exits) {
        // A pair whose collider left meanwhile was moved to left_ and exits there.
        if (!erase_touching(pair.key)) continue;
        // Erased first, so a handler that makes a collider leave cannot queue a second exit for
        // this pair.
        deliver(pair, false);
        delivered = true;
    }
    for (const Held& pair : enters) {
        // An earlier handler may have unregistered a collider, or registered it anew under another
        // serial; the pair then no longer stands.
        bool both_registered = pair.first->registry_serial_ == pair.key.first_serial &&
                               pair.first->registry_index_ >= 0 &&
                               pair.second->registry_serial_ == pair.key.second_serial &&
                               pair.second->registry_index_ >= 0;
        if (!both_registered || !insert_touching(pair.key)) continue;
        // Already in touching_, so a collider that leaves during this call gets its exit queued.
        deliver(pair, true);
        delivered = true;
    }
    // Exits caused by the handlers above go out in this same call.
    deliver_left();
    return delivered;
}

}  // namespace engine
