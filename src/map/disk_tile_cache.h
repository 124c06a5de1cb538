// DiskTileCache: downloaded tiles kept as files in a cache folder, one sub-folder per server.
//
// Writes go to a temporary file that is renamed into place, so a crash or a full disk never
// leaves a half-written tile behind. A failing cache costs a warning, never the tile. Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "map/tile_id.h"

namespace map {

class DiskTileCache {
  public:
    // `origin` (the URL template) names the sub-folder, so two servers never share entries.
    DiskTileCache(std::filesystem::path folder, std::string_view origin);

    std::optional<std::string> load(const TileId& tile) const;
    void store(const TileId& tile, const std::string& bytes) const;
    void remove(const TileId& tile) const;  // a stored tile that turned out unusable
    std::filesystem::path path_of(const TileId& tile) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace map
