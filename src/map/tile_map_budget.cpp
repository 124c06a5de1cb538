/*
 * Rations main-thread work by measured time: allows starts a fresh tally when the frame number
 * changes, and charge_since adds what an item took and updates the mean that allows uses as its
 * forecast.
 */
#include "map/tile_map_budget.h"

#include <chrono>

namespace map {

TileMapBudget::TileMapBudget(double frame_ms, Clock clock, int most_items)
    : frame_ms_(frame_ms), clock_(std::move(clock)), most_items_(most_items) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
        };
    }
}

bool TileMapBudget::allows(std::int64_t frame, double share) {
    if (frame != frame_) {
        frame_ = frame;
        spent_ms_ = 0;
        items_ = 0;
    }
    return items_ == 0 ||
           (items_ < most_items_ && spent_ms_ + typical_item_ms_ <= frame_ms_ * share);
}

void TileMapBudget::charge_since(double start_ms) {
    const double took = clock_() - start_ms;
    spent_ms_ += took;
    // The first item sets the mean; each later one moves it an eighth of the way: 1.0 ms, then 1.8
    // ms, gives 1.1 ms.
    typical_item_ms_ = items_total_ == 0 ? took : typical_item_ms_ + (took - typical_item_ms_) / 8;
    ++items_;
    ++items_total_;
}

}  // namespace map
