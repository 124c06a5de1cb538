/*
 * Lists the tiles of a square in rings from its centre and tests membership of such a square, with
 * columns wrapping round the globe while rows simply end at the poles.
 */
#include "map/tile_map_window.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace map {

namespace {

long long tiles_across(int zoom) {
    return 1LL << std::clamp(zoom, 0, kMaxZoom);
}

// Column x of the zoom's tiles, counted round the globe.
int wrapped_column(long long x, int zoom) {
    const long long n = tiles_across(zoom);
    // The second modulo lifts negative remainders: at zoom 2, x = -1 gives -1, then 3, the last
    // column.
    return static_cast<int>(((x % n) + n) % n);
}

}  // namespace

std::vector<TileId> tiles_around(const TileId& centre, int radius) {
    std::vector<TileId> out;
    std::set<TileId> listed;  // at low zooms the square wraps onto itself
    for (int ring = 0; ring <= radius; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                TileId t{wrapped_column(static_cast<long long>(centre.x) + dx, centre.z),
                         centre.y + dy, centre.z};
                if (t.valid() && listed.insert(t).second) out.push_back(t);
            }
        }
    }
    return out;
}

bool within_square(const TileId& tile, const TileId& centre, int radius) {
    if (tile.z != centre.z) return false;
    const long long apart = std::llabs(static_cast<long long>(tile.x) - centre.x);
    // Takes the shorter way round: at zoom 4, columns 0 and 15 are 15 apart directly but 1 across
    // the seam.
    const long long east_west = std::min(apart, tiles_across(centre.z) - apart);
    return east_west <= radius && std::abs(tile.y - centre.y) <= radius;
}

}  // namespace map
