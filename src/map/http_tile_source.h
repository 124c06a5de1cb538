// HttpTileSource: tiles from a web server by URL template, with a disk cache.
//
// Transfers run on the source's own worker thread through libcurl's multi interface, at most
// `max_parallel` at once, with connect and total time-outs, a response size cap and TLS
// certificates always verified. Only http and https are spoken, redirects included. A response
// that is not a vector tile (or holds too many points to build) is refused and never cached,
// and a cached tile that fails the same check is removed and fetched again; a gzip-encoded one
// is kept compressed, as it came, and inflated (capped, checked whole) by the tile decoder.
// Callbacks run on the worker thread, except cache hits and known-missing tiles, which answer
// inline. Destroying the source aborts the transfers under way and drops every pending request
// unanswered.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/result.h"
#include "map/disk_tile_cache.h"
#include "map/tile_path_template.h"
#include "map/tile_source.h"

namespace map {

struct HttpTileOptions {
    std::string url_template;            // "https://host/tiles/{z}/{x}/{y}.mvt"
    std::filesystem::path cache_folder;  // empty: no disk cache
    int max_parallel = 4;
    std::chrono::milliseconds connect_timeout{5000};
    std::chrono::milliseconds total_timeout{15000};
    std::size_t max_response_bytes = 8u << 20;
    std::string ca_file;  // an extra certificate bundle to trust; empty: the system's
};

class HttpTileSource : public TileSource {
  public:
    static engine::Result<std::shared_ptr<HttpTileSource>> create(HttpTileOptions options);
    ~HttpTileSource() override;

    void fetch(const TileId& tile, TileCallback done) override;
    std::string describe() const override { return "server " + url_.text(); }

  private:
    struct Transfer;
    struct Request {
        TileId tile;
        TileCallback done;
    };

    HttpTileSource(HttpTileOptions options, TilePathTemplate url, void* multi);
    void run();                                        // the worker thread
    void start(Request request);                       // worker thread
    void finish(Transfer& transfer, int curl_result);  // worker thread
    TileData judge(Transfer& transfer, int curl_result);

    HttpTileOptions options_;
    TilePathTemplate url_;
    std::optional<DiskTileCache> cache_;
    void* multi_;  // CURLM*, kept out of this header

    std::mutex mutex_;
    std::deque<Request> queue_;
    std::set<TileId> missing_;  // answered "not found" this run; not asked again
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread worker_;
};

}  // namespace map
