#include "map/tile_map_window.h"

#include <algorithm>
#include <cstdlib>

namespace map {

std::vector<TileId> tiles_around(const TileId& centre, int radius) {
    std::vector<TileId> out;
    for (int ring = 0; ring <= radius; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                TileId t{centre.x + dx, centre.y + dy, centre.z};
                if (t.valid()) out.push_back(t);
            }
        }
    }
    return out;
}

bool within_square(const TileId& tile, const TileId& centre, int radius) {
    return tile.z == centre.z && std::abs(tile.x - centre.x) <= radius &&
           std::abs(tile.y - centre.y) <= radius;
}

}  // namespace map
