// TileMapBudget: how much main-thread time the tile map may spend within one frame turning
// finished tile data into objects (layer objects, the game's spawns and markers) and freeing
// discarded tiles. The first item of a frame always goes, so loading never stalls however slow
// an item is; a later item goes only when the frame's measured time plus what an item usually
// takes stays within the budget, so the last item seldom runs over it, and while the frame has
// made fewer than `most_items`: each object made or freed costs the engine's later phases of
// the same frame more than its own measured time (a whole window arriving at once would
// otherwise make over a hundred objects in one frame). The clock is a steady millisecond clock
// unless a test gives its own. Main thread, tick to late tick.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

namespace map {

class TileMapBudget {
  public:
    using Clock = std::function<double()>;  // milliseconds, never going back

    static constexpr int kMostItemsPerFrame = 40;

    explicit TileMapBudget(double frame_ms = 1.5, Clock clock = {},
                           int most_items = kMostItemsPerFrame);
    // A budget whose clock stands still and that counts no items: every item of a frame fits.
    // For runs that must come out the same on any machine (headless runs, tests).
    static TileMapBudget unmetered() {
        return TileMapBudget(
            1.5, [] { return 0.0; }, std::numeric_limits<int>::max());
    }

    // Whether another item may start in `frame` (a new frame starts with nothing spent), within
    // `share` of the budget: work that can wait asks for less than all of it.
    bool allows(std::int64_t frame, double share = 1.0);
    double now_ms() const { return clock_(); }
    // Counts an item that started at `start_ms` (from now_ms) against the current frame.
    void charge_since(double start_ms);

  private:
    double frame_ms_;
    Clock clock_;
    int most_items_;
    std::int64_t frame_ = -1;
    double spent_ms_ = 0;
    int items_ = 0;
    double typical_item_ms_ = 0;  // running mean of item times
    std::int64_t items_total_ = 0;
};

}  // namespace map
