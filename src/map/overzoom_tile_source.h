// OverzoomTileSource: serves tiles deeper than its inner source holds by clipping an ancestor.
//
// The game shows zoom 16 while the shipped data is zoom 15: each zoom 16 tile is its parent's
// geometry clipped to the child's quarter and scaled up (see tile_clipper.h), handed on decoded
// (TileData::decoded) so the mesh build reads it without an encode and decode between. When the
// inner source states its deepest zoom the ancestor is asked directly; otherwise the tile itself is
// asked first, then each ancestor in turn, up to `max_levels` zooms up. Recently decoded ancestors
// are kept, because the four children of a parent are usually asked together. Completes on the
// inner source's completion thread.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "map/tile_source.h"
#include "map/vector_tile.h"

namespace map {

class OverzoomTileSource : public TileSource {
  public:
    OverzoomTileSource(TileSourcePtr inner, std::optional<int> inner_max_zoom = std::nullopt,
                       int max_levels = 4);

    void fetch(const TileId& tile, TileCallback done) override;
    std::string describe() const override;

  private:
    void fetch_level(const TileId& tile, int levels_up, TileCallback done);
    void answer_from(const TileId& tile, const TileId& ancestor,
                     std::shared_ptr<const VectorTile> decoded, const TileCallback& done);
    std::shared_ptr<const VectorTile> cached(const TileId& ancestor);
    void remember(const TileId& ancestor, std::shared_ptr<const VectorTile> decoded);

    TileSourcePtr inner_;
    std::optional<int> inner_max_zoom_;
    int max_levels_;
    std::mutex cache_mutex_;
    std::deque<std::pair<TileId, std::shared_ptr<const VectorTile>>> cache_;  // newest first
};

}  // namespace map
