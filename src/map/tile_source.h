// TileSource: where tile bytes come from (folders, MBTiles, web servers, generated tiles).
//
// Every request completes exactly once, later, through its callback: with the bytes, with "not
// found", or with an error. The callback runs on the source's worker (or inline, through an
// inline executor, which the tests use); the caller hands the result on to its own thread.
// Destroying a source drops the requests still pending in it: their callbacks are released
// without being called, so nothing runs against owners that are going away.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "map/tile_id.h"
#include "map/vector_tile.h"

namespace map {

enum class FetchStatus { Found, NotFound, Failed };

struct TileData {
    FetchStatus status = FetchStatus::NotFound;
    std::string bytes;    // the tile as stored (possibly gzip-compressed), when found
    std::string message;  // what went wrong, when failed
    // A found tile the source made itself (an over-zoomed child), handed on already decoded so
    // it is not encoded only to be decoded again; `bytes` is empty then.
    std::shared_ptr<const VectorTile> decoded;

    static TileData found(std::string bytes) {
        return {FetchStatus::Found, std::move(bytes), {}, {}};
    }
    static TileData found(std::shared_ptr<const VectorTile> tile) {
        return {FetchStatus::Found, {}, {}, std::move(tile)};
    }
    static TileData not_found() { return {FetchStatus::NotFound, {}, {}, {}}; }
    static TileData failed(std::string message) {
        return {FetchStatus::Failed, {}, std::move(message), {}};
    }
};

// Runs on the source's completion thread.
using TileCallback = std::function<void(TileData)>;

// Runs a piece of blocking work (a file or database read) somewhere; inline_executor() runs it at
// once on the calling thread.
using Executor = std::function<void(std::function<void()>)>;
Executor inline_executor();

class TileSource {
  public:
    virtual ~TileSource() = default;

    // Any thread. `done` is called once, possibly before fetch() returns.
    virtual void fetch(const TileId& tile, TileCallback done) = 0;

    // The highest zoom the source holds, when it knows it; deeper tiles are over-zoomed.
    virtual std::optional<int> max_zoom() const { return std::nullopt; }

    virtual std::string describe() const = 0;  // for log lines
};

using TileSourcePtr = std::shared_ptr<TileSource>;

}  // namespace map
