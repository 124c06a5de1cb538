// Counts of what a tile holds and what its mesh became, for the tile tool and benchmarks.
// Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "map/vector_tile.h"

namespace map {

struct LayerStats {
    std::string name;
    std::size_t features = 0;
    std::size_t points = 0;  // features of each geometry type
    std::size_t lines = 0;
    std::size_t polygons = 0;
    std::size_t vertices = 0;  // MoveTo and LineTo points; ClosePath adds none
};

std::vector<LayerStats> layer_stats(const VectorTile& tile);  // in the tile's layer order

}  // namespace map
