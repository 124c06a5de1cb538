// Over-zoom clipping: the part of a tile that covers one of its descendants, scaled up to fill
// the descendant's extent.
//
// Polygons are clipped ring by ring (Sutherland-Hodgman against the tile square), lines segment
// by segment, points by containment; properties and ids are kept. The result is valid for the
// strict decoder: no repeated points, no degenerate rings, exterior rings first. Pure; worker
// threads.
#pragma once

#include "map/tile_id.h"
#include "map/vector_tile.h"

namespace map {

// `child` must lie inside `parent` (same tile or deeper).
VectorTile clip_to_descendant(const VectorTile& parent, const TileId& parent_id,
                              const TileId& child);

}  // namespace map
