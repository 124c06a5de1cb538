// ColliderSnapshot: the world shapes and bounds of every registered collider, kept between
// Physics phases so the fixed steps and the trigger search do not walk the transforms again.
// A collider's entry is taken again only when the World lists its object among the moves, when
// the collider says one of its settings changed, or when its body moved it; nothing is read of
// the colliders that did neither. The trigger pairs are searched in full after a rebuild and
// otherwise only around the entries taken again. Owned by the Physics service; main thread,
// Physics phase.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collider_grid.h"
#include "engine/physics/shape.h"

namespace engine {

class Rigidbody;
class SceneObject;
class World;

// The body among `bodies` on the object or its nearest ancestor that carries one of them.
Rigidbody* nearest_body(const SceneObject& object, const std::vector<Rigidbody*>& bodies);

// Two lines: the first holds what the pair test reads first (the bounds, whether it is a
// trigger, what it must not pair with), so a neighbour that is not a pair costs one fetch.
struct alignas(64) ColliderEntry {
    Bounds bounds;
    bool trigger = false;
    std::uint32_t move_slot = 0;  // the object's, in the World's moves: one object, one slot
    Rigidbody* body = nullptr;    // the registered body that moves it, if any
    Collider* collider = nullptr;
    std::uint64_t move_stamp = 0;  // when the shape was taken
    Shape shape;
};

class ColliderSnapshot {
  public:
    using Pair = std::pair<Collider*, Collider*>;

    explicit ColliderSnapshot(World& world);  // reads the World's moves while it lives
    ColliderSnapshot(const ColliderSnapshot&) = delete;
    ColliderSnapshot& operator=(const ColliderSnapshot&) = delete;
    ~ColliderSnapshot();

    // Every entry anew: the colliders or the bodies changed. `bodies` must outlive the snapshot.
    void rebuild(const std::vector<Collider*>& colliders, const std::vector<Rigidbody*>& bodies);
    // The setting of the collider at `index` in the colliders of the last rebuild changed.
    void note_changed(int index);
    // Takes again the entries whose collider moved or changed since they were taken.
    void refresh_changed();
    void refresh_body(const Rigidbody& body);  // after the body moved
    std::vector<ColliderEntry>& entries() { return entries_; }
    const std::vector<ColliderEntry>& entries() const { return entries_; }

    // Overlapping pairs in which at least one collider is a trigger, leaving out pairs on one
    // object or moved by one body. The triggers are laid in rows along z as deep as the deepest
    // trigger, sorted along x within a row; each entry looks only in the rows and the stretch of
    // x its bounds reach, then makes the exact test, so the work follows the neighbours each
    // collider has rather than the number of colliders in the scene. The result lives until
    // the next call; the pairs are kept for `pair_changes`.
    const std::vector<Pair>& search_trigger_pairs();
    // The pairs that stopped and those that started overlapping since the last search or call:
    // only the entries taken again since are looked at, against the colliders near them.
    void pair_changes(std::vector<Pair>& ended, std::vector<Pair>& started);

  private:
    void refresh(ColliderEntry& entry);
    void lay_out_grid();  // over the entries' boxes as they are
    // Whether entries i and j make a pair, tested in the order the search tests them.
    bool pair_of(int i, int j) const;
    void keep_pair(int i, int j);

    struct TriggerSlot {
        int row;
        float min_x;
        int entry;
    };

    World& world_;
    int move_reader_ = -1;
    std::vector<ColliderEntry> entries_;
    const std::vector<Rigidbody*>* bodies_ = nullptr;
    std::vector<int> first_on_slot_;       // by move slot: the first entry on it, or -1
    std::vector<int> next_on_slot_;        // by entry: the next entry on the same slot, or -1
    std::vector<int> changed_;             // entries whose collider's settings changed
    std::vector<TriggerSlot> slots_;       // the triggers by row, then by the low x of their bounds
    std::vector<std::size_t> row_starts_;  // [row + 1]: the first slot of that row or after
    std::vector<Pair> pairs_;
    std::vector<std::pair<int, int>> found_;  // the last search's pairs, by entry
    bool keep_anew_ = true;                   // partners_ and grid_ are taken from found_ next
    std::vector<std::vector<int>> partners_;  // by entry: the entries it makes a pair with
    std::vector<int> taken_;                  // entries taken again since the last search or call
    std::vector<char> is_taken_;              // by entry: listed in taken_
    ColliderGrid grid_;                       // every entry's bounds, kept with taken_
    std::size_t laid_aside_ = 0;              // boxes kept aside when the grid was laid out
    std::vector<std::uint64_t> met_;          // by entry: the last query that found it
    std::uint64_t queries_ = 0;
    std::vector<int> near_;
    std::vector<int> had_;
};

}  // namespace engine
