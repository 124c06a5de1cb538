// ChainTileSource: asks its sources in order; the first that has the tile wins.
//
// A source that fails is logged and passed over like one that lacks the tile, so the game falls
// through to the procedural fallback instead of showing a hole. Completes on the thread of the
// source that answered last.
#pragma once

#include <vector>

#include "map/tile_source.h"

namespace map {

class ChainTileSource : public TileSource {
  public:
    explicit ChainTileSource(std::vector<TileSourcePtr> sources);

    void fetch(const TileId& tile, TileCallback done) override;
    std::optional<int> max_zoom() const override;  // the deepest of its sources, if all know
    std::string describe() const override;

  private:
    void fetch_from(std::size_t index, const TileId& tile, TileCallback done);

    std::vector<TileSourcePtr> sources_;
};

}  // namespace map
