/*
 * Answers tile requests from files: one source expands its template per tile and reads on its
 * executor, the other reads its fixed path directly in the calling thread.
 */
#include "map/directory_tile_source.h"

#include "map/tile_file.h"

namespace map {

DirectoryTileSource::DirectoryTileSource(TilePathTemplate path, Executor executor,
                                         std::optional<int> max_zoom)
    : path_(std::move(path)), executor_(std::move(executor)), max_zoom_(max_zoom) {}

void DirectoryTileSource::fetch(const TileId& tile, TileCallback done) {
    // With a max_zoom_ of 15, a zoom 16 tile is answered here without a disk read.
    if (!tile.valid() || (max_zoom_ && tile.z > *max_zoom_)) {
        done(TileData::not_found());
        return;
    }
    // The path is expanded before the hand-over, so the task needs nothing from this object later.
    executor_([path = path_.expand(tile), done = std::move(done)] { done(read_tile_file(path)); });
}

void SingleFileTileSource::fetch(const TileId&, TileCallback done) {
    done(read_tile_file(path_));
}

}  // namespace map
