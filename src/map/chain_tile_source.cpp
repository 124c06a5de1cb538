/*
 * Walks the source list by index: fetch starts at 0, and an answer other than Found makes the
 * callback go on to the next index until the last source has spoken. The caller's callback travels
 * along this chain, so no thread waits in between.
 */
#include "map/chain_tile_source.h"

#include <algorithm>

#include "engine/log.h"

namespace map {

ChainTileSource::ChainTileSource(std::vector<TileSourcePtr> sources)
    : sources_(std::move(sources)) {}

void ChainTileSource::fetch(const TileId& tile, TileCallback done) {
    fetch_from(0, tile, std::move(done));
}

void ChainTileSource::fetch_from(std::size_t index, const TileId& tile, TileCallback done) {
    // Reached only when the source list is empty, because the callback below stops at the last
    // index.
    if (index >= sources_.size()) {
        done(TileData::not_found());
        return;
    }
    sources_[index]->fetch(tile, [this, index, tile, done = std::move(done)](TileData data) {
        // The last source's answer goes out whatever its status: with two sources, a Failed from
        // index 1 reaches the caller as Failed.
        if (data.status == FetchStatus::Found || index + 1 == sources_.size()) {
            done(std::move(data));
            return;
        }
        if (data.status == FetchStatus::Failed) {
            engine::Log::warning("[Map] tile " + tile.name() + " from " +
                                 sources_[index]->describe() + " failed: " + data.message);
        }
        fetch_from(index + 1, tile, done);
    });
}

std::optional<int> ChainTileSource::max_zoom() const {
    int deepest = 0;
    for (const auto& s : sources_) {
        const auto z = s->max_zoom();
        if (!z) return std::nullopt;
        deepest = std::max(deepest, *z);
    }
    return deepest;
}

std::string ChainTileSource::describe() const {
    std::string out = "chain of";
    for (const auto& s : sources_) out += " [" + s->describe() + "]";
    return out;
}

}  // namespace map
