// Mapbox Vector Tile 2.1 encoder: writes a VectorTile back to protobuf bytes.
//
// Over-zoomed and procedural tiles are produced as VectorTile values and encoded, so every tile
// reaches the decoder and the mesh builder the same way. Worker threads; no shared state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/vector_tile.h"

namespace map {

std::string encode_tile(const VectorTile& tile);

// The command stream of one feature: a point feature as one MoveTo of all its points, a line or
// ring as MoveTo(1) then LineTo(n - 1), and ClosePath after a closed ring.
std::vector<std::uint32_t> encode_geometry(const Layer& layer, const Feature& feature);

}  // namespace map
