/*
 * Each request is turned into one question to the inner source, for the tile itself or an
 * ancestor, and the answer is passed on, clipped or used to climb a level. fetch() picks the
 * starting level, and fetch_level() calls itself from the completion callback when it climbs. The
 * decoded ancestors are the shared state, guarded by a mutex because requests and completions may
 * run on different threads.
 */
#include "map/overzoom_tile_source.h"

#include <algorithm>

#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/tile_clipper.h"

namespace map {
namespace {

constexpr std::size_t kCachedAncestors = 16;

}  // namespace

// The zoom is read through `inner_`, which is initialized first; `inner` has been moved from by
// then.
OverzoomTileSource::OverzoomTileSource(TileSourcePtr inner, std::optional<int> inner_max_zoom,
                                       int max_levels)
    : inner_(std::move(inner)),
      inner_max_zoom_(inner_max_zoom ? inner_max_zoom : inner_->max_zoom()),
      max_levels_(max_levels) {}

std::string OverzoomTileSource::describe() const {
    return "over-zoomed " + inner_->describe();
}

void OverzoomTileSource::fetch(const TileId& tile, TileCallback done) {
    if (!tile.valid()) {
        done(TileData::not_found());
        return;
    }
    if (!inner_max_zoom_) {
        fetch_level(tile, 0, std::move(done));
        return;
    }
    // With an inner maximum of 15, a zoom 16 tile starts 1 level up, while zoom 12 gives -3,
    // raised to 0, and asks for the tile itself.
    const int levels_up = std::max(0, tile.z - *inner_max_zoom_);
    if (levels_up > max_levels_) {
        done(TileData::not_found());
        return;
    }
    fetch_level(tile, levels_up, std::move(done));
}

void OverzoomTileSource::fetch_level(const TileId& tile, int levels_up, TileCallback done) {
    const TileId ancestor = tile.ancestor(levels_up);
    if (levels_up > 0) {
        if (auto decoded = cached(ancestor)) {
            answer_from(tile, ancestor, std::move(decoded), done);
            return;
        }
    }
    // The callback captures `this`, so this source must outlive its pending fetches.
    inner_->fetch(
        ancestor, [this, tile, ancestor, levels_up, done = std::move(done)](TileData data) {
            // The tile's own data needs no clipping and goes on undecoded.
            if (data.status == FetchStatus::Found && levels_up == 0) {
                done(std::move(data));
                return;
            }
            if (data.status == FetchStatus::Found) {
                auto decoded = decode_tile(data.bytes, DecodeMode::Lenient, ancestor.name());
                if (!decoded) {
                    done(TileData::failed("ancestor " + ancestor.name() + ": " + decoded.error()));
                    return;
                }
                auto shared = std::make_shared<const VectorTile>(std::move(decoded).value());
                remember(ancestor, shared);
                answer_from(tile, ancestor, std::move(shared), done);
                return;
            }
            // Only a missing tile leads upwards; a failure is reported as it is. With a known
            // deepest zoom, a missing ancestor is final.
            const bool may_climb = !inner_max_zoom_ && data.status == FetchStatus::NotFound &&
                                   levels_up < max_levels_ && ancestor.z > 0;
            if (may_climb) {
                fetch_level(tile, levels_up + 1, done);
                return;
            }
            done(std::move(data));
        });
}

void OverzoomTileSource::answer_from(const TileId& tile, const TileId& ancestor,
                                     std::shared_ptr<const VectorTile> decoded,
                                     const TileCallback& done) {
    done(TileData::found(
        std::make_shared<const VectorTile>(clip_to_descendant(*decoded, ancestor, tile))));
}

std::shared_ptr<const VectorTile> OverzoomTileSource::cached(const TileId& ancestor) {
    std::lock_guard lock(cache_mutex_);
    for (const auto& [id, tile] : cache_) {
        if (id == ancestor) return tile;
    }
    return nullptr;
}

void OverzoomTileSource::remember(const TileId& ancestor,
                                  std::shared_ptr<const VectorTile> decoded) {
    std::lock_guard lock(cache_mutex_);
    cache_.emplace_front(ancestor, std::move(decoded));
    // The oldest entry goes first; a cache hit does not renew an entry's place.
    if (cache_.size() > kCachedAncestors) cache_.pop_back();
}

}  // namespace map
