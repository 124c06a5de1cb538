// Tile mesh building: a decoded tile turned into ground, area, road and building meshes and its
// points of interest (see tile_mesh.h for the coordinate frame).
//
// Water and landuse polygons are triangulated with their holes; roads and waterways become
// ribbons as wide as their class; buildings are extruded between `min_height` and `height`
// (a default when absent) with triangulated roofs and one quad per wall. A polygon of more
// than a thousand holes is left out with a warning. Pure; runs on tile worker threads.
#pragma once

#include "map/tile_id.h"
#include "map/tile_mesh.h"
#include "map/vector_tile.h"
#include "map/world_projection.h"

namespace map {

struct TileBuildOptions {
    double default_building_height_m = 8.0;  // a building without a height
    double storey_height_m = 3.0;            // per level where only levels are known
};

TileMesh build_tile_mesh(const VectorTile& tile, const TileId& id,
                         const WorldProjection& projection, const TileBuildOptions& options = {});

}  // namespace map
