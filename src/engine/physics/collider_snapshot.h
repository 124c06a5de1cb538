// ColliderSnapshot: the world shapes and bounds of every registered collider, taken once per
// Physics phase so the fixed steps and the trigger search do not walk the transforms again.
// Entries of a body are refreshed after the body moves. Owned by the Physics service; main
// thread, Physics phase.
#pragma once

#include <utility>
#include <vector>

#include "engine/physics/shape.h"

namespace engine {

class Collider;
class Rigidbody;

struct ColliderEntry {
    Collider* collider = nullptr;
    Shape shape;
    Bounds bounds;
    Rigidbody* body = nullptr;  // the enabled body that moves it, if any
    bool trigger = false;
};

class ColliderSnapshot {
  public:
    void rebuild(const std::vector<Collider*>& colliders);
    void refresh_body(const Rigidbody& body);  // after the body moved
    std::vector<ColliderEntry>& entries() { return entries_; }
    const std::vector<ColliderEntry>& entries() const { return entries_; }

    // Overlapping pairs in which at least one collider is a trigger, leaving out pairs on one
    // object or moved by one body. Sort and sweep along x on the bounds, then the exact test.
    std::vector<std::pair<Collider*, Collider*>> trigger_pairs();

  private:
    void refresh(ColliderEntry& entry);

    std::vector<ColliderEntry> entries_;
    std::vector<int> order_;  // entries by the low x of their bounds
};

}  // namespace engine
