// ProceduralTileSource: a plausible city block tile for any place no map source covers.
//
// Ground comes from the mesh builder; this adds a street grid that lines up across tile edges,
// blocks of buildings of varied heights, the odd park or pond, and a few named points of
// interest, all in the same layers and properties as the real data. The same tile id always
// gives the same tile. Pure; answers inline on the calling thread.
#pragma once

#include "map/tile_source.h"
#include "map/vector_tile.h"

namespace map {

VectorTile make_procedural_tile(const TileId& tile);

class ProceduralTileSource : public TileSource {
  public:
    void fetch(const TileId& tile, TileCallback done) override;
    std::string describe() const override { return "procedural fallback"; }
};

}  // namespace map
