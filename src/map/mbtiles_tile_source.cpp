/*
 * Serves tiles from an SQLite file over one read-only connection and one prepared statement, both
 * owned by the source. open settles everything that can fail before it constructs the object, so a
 * constructed source always has both handles. fetch hands the work to the executor, and read holds
 * the mutex from binding to copying, because bindings, current row and error text belong to the
 * shared handles.
 */
#include "map/mbtiles_tile_source.h"

#include <sqlite3.h>

#include <charconv>

#include "map/tile_file.h"

namespace map {
namespace {

// Any failure gives nullopt: no table, no row, a NULL value, trailing characters or a zoom out of
// range. "14" is accepted, "14.0" is not.
std::optional<int> read_max_zoom(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<int> out;
    if (sqlite3_prepare_v2(db, "SELECT value FROM metadata WHERE name = 'maxzoom'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        int zoom = 0;
        if (text) {
            const std::string_view s(text);
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), zoom);
            if (ec == std::errc() && ptr == s.data() + s.size() && zoom >= 0 && zoom <= kMaxZoom) {
                out = zoom;
            }
        }
    }
    // Runs on every path, as finalizing a null statement does nothing. The text pointer dies here,
    // so it is parsed before.
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

engine::Result<std::shared_ptr<MbtilesTileSource>> MbtilesTileSource::open(const std::string& path,
                                                                           Executor executor) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails; the message is copied out
        // before closing frees it.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return engine::make_error("cannot open MBTiles " + path + ": " + message);
    }
    sqlite3_stmt* query = nullptr;
    // SQLite reads the file lazily, so a file that is no database, or lacks the tiles table, is
    // first noticed here.
    if (sqlite3_prepare_v2(db,
                           "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND "
                           "tile_column = ?2 AND tile_row = ?3",
                           -1, &query, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        return engine::make_error(path + " is not an MBTiles file: " + message);
    }
    return std::shared_ptr<MbtilesTileSource>(
        new MbtilesTileSource(path, std::move(executor), db, query));
}

MbtilesTileSource::MbtilesTileSource(std::string path, Executor executor, sqlite3* db,
                                     sqlite3_stmt* query)
    : path_(std::move(path)),
      executor_(std::move(executor)),
      db_(db),
      query_(query),
      max_zoom_(read_max_zoom(db)) {}

MbtilesTileSource::~MbtilesTileSource() {
    // The statement goes first: sqlite3_close refuses to close a connection with unfinalized
    // statements.
    sqlite3_finalize(query_);
    sqlite3_close(db_);
}

void MbtilesTileSource::fetch(const TileId& tile, TileCallback done) {
    if (!tile.valid()) {
        done(TileData::not_found());
        return;
    }
    // The job holds a bare `this`, so the source must outlive queued reads. `done` runs after read
    // has released the mutex, so it may call fetch again.
    executor_([this, tile, done = std::move(done)] { done(read(tile)); });
}

TileData MbtilesTileSource::read(const TileId& tile) {
    std::lock_guard lock(mutex_);
    // For example, row 25332 at zoom 16 becomes 65535 - 25332 = 40203.
    const int tms_row = (1 << tile.z) - 1 - tile.y;  // MBTiles counts rows from the south
    // Early returns below leave the statement stepped, and SQLite rejects new bindings until it is
    // reset.
    sqlite3_reset(query_);
    sqlite3_bind_int(query_, 1, tile.z);
    sqlite3_bind_int(query_, 2, tile.x);
    sqlite3_bind_int(query_, 3, tms_row);
    const int rc = sqlite3_step(query_);
    if (rc == SQLITE_DONE) return TileData::not_found();
    if (rc != SQLITE_ROW) return TileData::failed(path_ + ": " + sqlite3_errmsg(db_));
    const auto* blob = static_cast<const char*>(sqlite3_column_blob(query_, 0));
    const int size = sqlite3_column_bytes(query_, 0);
    if (size > static_cast<int>(kMaxTileFileBytes)) {
        return TileData::failed(path_ + ": tile " + tile.name() + " is too large");
    }
    // SQLite returns a null pointer for an empty blob, which std::string must not be given. The
    // bytes are copied before the reset, which invalidates the pointer.
    TileData out = TileData::found(std::string(blob ? blob : "", static_cast<std::size_t>(size)));
    sqlite3_reset(query_);
    return out;
}

}  // namespace map
