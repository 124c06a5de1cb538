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
class SceneObject;

// The body among `bodies` on the object or its nearest ancestor that carries one of them.
Rigidbody* nearest_body(const SceneObject& object, const std::vector<Rigidbody*>& bodies);

struct ColliderEntry {
    Collider* collider = nullptr;
    Shape shape;
    Bounds bounds;
    Rigidbody* body = nullptr;  // the registered body that moves it, if any
    bool trigger = false;
};

class ColliderSnapshot {
  public:
    void rebuild(const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies);
    void refresh_body(const Rigidbody& body);  // after the body moved
    std::vector<ColliderEntry>& entries() { return entries_; }
    const std::vector<ColliderEntry>& entries() const { return entries_; }

    // Overlapping pairs in which at least one collider is a trigger, leaving out pairs on one
    // object or moved by one body. Sort and sweep along x on the bounds, then the exact test.
    // The result lives until the next call.
    const std::vector<std::pair<Collider*, Collider*>>& trigger_pairs();

  private:
    void refresh(ColliderEntry& entry);

    std::vector<ColliderEntry> entries_;
    std::vector<int> order_;  // entries by the low x of their bounds
    std::vector<std::pair<Collider*, Collider*>> pairs_;
};

}  // namespace engine
