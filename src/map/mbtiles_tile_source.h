// MbtilesTileSource: tiles from an MBTiles file (SQLite; rows counted from the south, TMS).
//
// Opened read-only; a damaged or foreign file is refused at open. Reads run on the given
// executor and are serialised on the one connection.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/result.h"
#include "map/tile_source.h"

struct sqlite3;
struct sqlite3_stmt;

namespace map {

class MbtilesTileSource : public TileSource {
  public:
    static engine::Result<std::shared_ptr<MbtilesTileSource>> open(
        const std::string& path, Executor executor = inline_executor());
    ~MbtilesTileSource() override;

    void fetch(const TileId& tile, TileCallback done) override;
    std::optional<int> max_zoom() const override { return max_zoom_; }  // from its metadata
    std::string describe() const override { return "MBTiles " + path_; }

  private:
    MbtilesTileSource(std::string path, Executor executor, sqlite3* db, sqlite3_stmt* query);
    TileData read(const TileId& tile);

    std::string path_;
    Executor executor_;
    std::mutex mutex_;  // guards the connection and the statement
    sqlite3* db_;
    sqlite3_stmt* query_;
    std::optional<int> max_zoom_;
};

}  // namespace map
