// ColliderSnapshot: the world shapes and bounds of every registered collider, kept between
// Physics phases so the fixed steps and the trigger search do not walk the transforms again.
// A collider's entry is taken again only when its transform's world values or its own
// settings changed (or when its body moved it); the trigger pairs are searched again only
// when some entry changed. Owned by the Physics service; main thread, Physics phase.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/shape.h"

namespace engine {

class Rigidbody;
class SceneObject;
class World;

// The body among `bodies` on the object or its nearest ancestor that carries one of them.
Rigidbody* nearest_body(const SceneObject& object, const std::vector<Rigidbody*>& bodies);

struct ColliderEntry {
    Collider* collider = nullptr;
    const SceneObject* object = nullptr;  // the collider's, kept beside the shape for the search
    Shape shape;
    Bounds bounds;
    Rigidbody* body = nullptr;  // the registered body that moves it, if any
    bool trigger = false;
    const World* world = nullptr;  // the object's World and move slot, read without the object
    std::uint32_t move_slot = 0;
    std::uint64_t move_stamp = 0;  // when the shape was taken
    Collider::ShapeSettings settings;
};

class ColliderSnapshot {
  public:
    // Every entry anew: the colliders or the bodies changed. `bodies` must outlive the snapshot.
    void rebuild(const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies);
    // Takes again the entries whose collider moved or changed since they were taken.
    void refresh_changed();
    void refresh_body(const Rigidbody& body);  // after the body moved
    std::vector<ColliderEntry>& entries() { return entries_; }
    const std::vector<ColliderEntry>& entries() const { return entries_; }

    // Overlapping pairs in which at least one collider is a trigger, leaving out pairs on one
    // object or moved by one body: those of the last search while no entry changed since,
    // else a new search. The result lives until the next call.
    const std::vector<std::pair<Collider*, Collider*>>& trigger_pairs();
    // The search itself. The triggers are laid in rows along z as deep as the deepest trigger,
    // sorted along x within a row; each entry looks only in the rows and the stretch of x its
    // bounds reach, then makes the exact test, so the work follows the neighbours each
    // collider has rather than the number of colliders in the scene.
    const std::vector<std::pair<Collider*, Collider*>>& search_trigger_pairs();

  private:
    void refresh(ColliderEntry& entry);

    struct TriggerSlot {
        int row;
        float min_x;
        int entry;
    };

    std::vector<ColliderEntry> entries_;
    const std::vector<Rigidbody*>* bodies_ = nullptr;
    std::vector<TriggerSlot> slots_;       // the triggers by row, then by the low x of their bounds
    std::vector<std::size_t> row_starts_;  // [row + 1]: the first slot of that row or after
    std::vector<std::pair<Collider*, Collider*>> pairs_;
    bool pairs_stale_ = true;
};

}  // namespace engine
