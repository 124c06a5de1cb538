// The square windows of tiles the map keeps around the player: the (2r + 1) x (2r + 1) tiles it
// builds around the tile under the player, and the wider square outside of which it lets tiles
// go. Both run on across the antimeridian: east of the last column is column 0. Pure; any thread.
#pragma once

#include <vector>

#include "map/tile_id.h"

namespace map {

// The valid tiles (each once) of the square of radius `radius` around `centre`, the centre first
// and then ring by ring outwards, so the tile under the player is asked for first.
std::vector<TileId> tiles_around(const TileId& centre, int radius);

// Whether `tile` lies in the square of radius `radius` around `centre` (same zoom only).
bool within_square(const TileId& tile, const TileId& centre, int radius);

}  // namespace map
