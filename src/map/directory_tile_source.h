// DirectoryTileSource: tiles as files named by a path template, "dir/{z}-{x}-{y}.mvt".
//
// The file read runs on the given executor (inline in tests and on the tile workers).
#pragma once

#include <optional>

#include "map/tile_path_template.h"
#include "map/tile_source.h"

namespace map {

class DirectoryTileSource : public TileSource {
  public:
    DirectoryTileSource(TilePathTemplate path, Executor executor = inline_executor(),
                        std::optional<int> max_zoom = std::nullopt);

    void fetch(const TileId& tile, TileCallback done) override;
    std::optional<int> max_zoom() const override { return max_zoom_; }
    std::string describe() const override { return "folder " + path_.text(); }

  private:
    TilePathTemplate path_;
    Executor executor_;
    std::optional<int> max_zoom_;
};

// SingleFileTileSource: one tile file answered for whatever tile is asked (the tile tool).
class SingleFileTileSource : public TileSource {
  public:
    explicit SingleFileTileSource(std::string path) : path_(std::move(path)) {}

    void fetch(const TileId& tile, TileCallback done) override;
    std::string describe() const override { return "file " + path_; }

  private:
    std::string path_;
};

}  // namespace map
