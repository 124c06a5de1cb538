// TriggerEvents: remembers which trigger pairs overlap and turns changes into
// on_trigger_enter/on_trigger_exit calls on every enabled component of both objects.
//
// A pair that overlaps now and did not before enters once; a pair that stops overlapping, or one
// of whose colliders leaves the Physics registry (disabled, destroyed, its object deactivated),
// exits once. A collider that left is kept alive until its exits are delivered, so a handler
// may still read its object's name and tag; a destroyed or inactive object receives nothing.
// Handlers may enable, disable or destroy colliders; the events stay consistent. Events go out
// in the order the colliders were registered, the earlier side of a pair first. Owned by the
// Physics service; main thread, Physics phase.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class SceneObject;

class TriggerEvents {
  public:
    // Delivers the changes against the pairs overlapping now (both colliders registered).
    // True when any event was delivered.
    bool update(const std::vector<std::pair<Collider*, Collider*>>& overlapping);
    // The same for a change given as the pairs that stopped and those that started overlapping
    // since the last update (when nothing else came or went between).
    bool update_changes(const std::vector<std::pair<Collider*, Collider*>>& ended,
                        const std::vector<std::pair<Collider*, Collider*>>& started);
    // The collider leaves the registry: its pairs exit on the next update.
    void forget(Collider& collider);
    std::size_t touching_count() const { return touching_.size(); }

  private:
    // A pair by the registration serials of its colliders, the earlier first. Serials are never
    // reused, so a key cannot be mistaken for a later pair at the same addresses.
    struct Key {
        std::uint64_t first_serial, second_serial;
        Collider* first;
        Collider* second;
        auto operator<=>(const Key& o) const {
            return std::pair(first_serial, second_serial) <=>
                   std::pair(o.first_serial, o.second_serial);
        }
        bool operator==(const Key& o) const { return (*this <=> o) == 0; }
    };
    // Both colliders and their objects, held so that handlers may destroy them meanwhile.
    struct Held {
        Key key;
        std::shared_ptr<Collider> first, second;
        std::shared_ptr<SceneObject> first_object, second_object;
    };

    static Key key_of(Collider* x, Collider* y);
    static Held hold(const Key& key);
    static void deliver(const Held& pair, bool enter);
    static void notify(Collider& receiver_side, Collider& other, bool enter);
    bool deliver_changes(const std::vector<Held>& exits, const std::vector<Held>& enters);
    bool erase_touching(const Key& key);
    bool insert_touching(const Key& key);

    std::vector<Key> touching_;  // sorted
    std::vector<Key> now_;       // this update's pairs, sorted; kept to reuse its storage
    std::vector<Held> left_;     // exits of pairs whose collider left the registry
};

}  // namespace engine
