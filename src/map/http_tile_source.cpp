/*
 * Takes a tile request from the disk cache or the queue through libcurl to its callback. fetch
 * answers what it can at once, otherwise queues the request and wakes the worker; there run admits
 * requests, start sets up the curl handle, and finish has judge turn the outcome into tile data
 * before it calls back. mutex_ guards queue_, missing_ and stopping_, while active_ belongs to the
 * worker and needs no lock.
 */
#include "map/http_tile_source.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/log.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/web_transfer_options.h"

namespace map {
namespace {

// The initialiser of a function-local static runs once, even when two threads create sources at
// the same moment.
void init_curl_once() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

}  // namespace

// What one download needs while curl works on it. Curl keeps raw pointers to this object and its
// error buffer, so it lives behind a unique_ptr and keeps its address when active_ changes.
struct HttpTileSource::Transfer {
    Request request;
    std::string url;
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // A body of exactly cap bytes passes. With the default cap of 8388608, a body of 8388000
        // bytes refuses a further piece of 1000. The flag keeps the reason, since curl itself
        // reports only a failed write.
        if (t->body.size() + n > t->cap) {
            t->too_large = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }
};

engine::Result<std::shared_ptr<HttpTileSource>> HttpTileSource::create(HttpTileOptions options) {
    const std::string& t = options.url_template;
    if (t.rfind("http://", 0) != 0 && t.rfind("https://", 0) != 0) {
        return engine::make_error("tile URL must start with http:// or https://: " + t);
    }
    auto url = TilePathTemplate::parse(t);
    if (!url) return engine::make_error(url.error());
    // Zero would leave requests queued for good, and a negative number would become a huge limit
    // in run's conversion to size_t.
    if (options.max_parallel < 1) options.max_parallel = 1;
    init_curl_once();
    CURLM* multi = curl_multi_init();
    if (!multi) return engine::make_error("cannot start the web transfer engine");
    return std::shared_ptr<HttpTileSource>(
        new HttpTileSource(std::move(options), std::move(url).value(), multi));
}

HttpTileSource::HttpTileSource(HttpTileOptions options, TilePathTemplate url, void* multi)
    : options_(std::move(options)), url_(std::move(url)), multi_(multi) {
    if (!options_.cache_folder.empty()) cache_.emplace(options_.cache_folder, url_.text());
    // Started last, so the worker finds the cache and all other members ready.
    worker_ = std::thread([this] { run(); });
}

HttpTileSource::~HttpTileSource() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short a poll that could otherwise sleep for up to a second. The multi handle may be
    // cleaned up only after the join, because the worker uses it until it returns.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTileSource::fetch(const TileId& tile, TileCallback done) {
    if (!tile.valid()) {
        done(TileData::not_found());
        return;
    }
    if (cache_) {
        if (auto bytes = cache_->load(tile)) {
            // The same check as a download's before it was stored: a tile cached by an older
            // game, or damaged on disk, is thrown away and fetched again instead of being
            // refused on every start.
            auto check = decode_tile(*bytes, DecodeMode::Lenient, tile.name());
            if (check) {
                done(TileData::found(std::move(*bytes)));
                return;
            }
            engine::Log::warning("[Map] cached tile " + tile.name() + " is unusable (" +
                                 check.error() + "); removed, fetching it again");
            cache_->remove(tile);
        }
    }
    {
        std::unique_lock lock(mutex_);
        if (missing_.count(tile)) {
            // Unlocked before the callback, which may call fetch again and would then block on the
            // same mutex.
            lock.unlock();
            done(TileData::not_found());
            return;
        }
        queue_.push_back({tile, std::move(done)});
    }
    // A wake-up sent while the worker is not polling is not lost: it makes the next poll return at
    // once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTileSource::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        // Requests are collected under the lock but started after its release, because start can
        // run a callback. With max_parallel at 4 and three active transfers, one request is taken.
        std::deque<Request> starting;
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
            while (!stopping && !queue_.empty() &&
                   active_.size() + starting.size() < std::size_t(options_.max_parallel)) {
                starting.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        if (stopping) break;
        for (auto& r : starting) start(std::move(r));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool finished_any = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == active_.end()) continue;
            // Taken out of active_ first, so the slot is already free when the callback runs, and
            // the transfer is destroyed at the end of this round.
            std::unique_ptr<Transfer> t = std::move(*it);
            active_.erase(it);
            // The result is passed by value, because curl's message does not outlive the handle's
            // removal in finish.
            finish(*t, msg->data.result);
            finished_any = true;
        }
        // A finished transfer frees a slot: start the next queued one before waiting.
        if (!finished_any) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: transfers are aborted and pending callbacks released unanswered (their
    // owners are going away too).
    for (auto& t : active_) {
        // Curl wants a handle detached from the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    active_.clear();
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void HttpTileSource::start(Request request) {
    auto t = std::make_unique<Transfer>();
    t->url = url_.expand(request.tile);
    t->cap = options_.max_response_bytes;
    // Moved only after url_.expand has read the tile from it.
    t->request = std::move(request);
    CURL* e = curl_easy_init();
    if (!e) {
        // This request never enters active_, so finish will not see it and it has to be answered
        // here.
        t->request.done(TileData::failed("cannot start a web transfer"));
        return;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    apply_web_transfer_options(e, {options_.connect_timeout, options_.total_timeout,
                                   options_.max_response_bytes, options_.ca_file});
    // Gzip on the wire, kept as it came: the tile decoder inflates it with its size cap and
    // refuses a stream cut short, which curl's own inflating would let through.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    // Only registers the transfer; data begins to flow with run's next curl_multi_perform.
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    active_.push_back(std::move(t));
}

TileData HttpTileSource::judge(Transfer& t, int curl_result) {
    const auto result = static_cast<CURLcode>(curl_result);
    // Comes first because the abort in on_data arrives as a general write error, which the later
    // checks would report without the size limit.
    if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        return TileData::failed("response larger than " +
                                std::to_string(options_.max_response_bytes) + " bytes");
    }
    if (result == CURLE_OPERATION_TIMEDOUT) return TileData::failed("timed out");
    if (result != CURLE_OK) {
        return TileData::failed(std::string(curl_easy_strerror(result)) +
                                (t.error[0] ? std::string(": ") + t.error : std::string()));
    }
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    // These statuses mean that the server has no such tile, and the tile is remembered for the
    // run. Others, such as 500, are failures and are not remembered, so a later fetch asks the
    // server again.
    if (code == 404 || code == 410 || code == 204) {
        std::lock_guard lock(mutex_);
        missing_.insert(t.request.tile);
        return TileData::not_found();
    }
    if (code != 200) return TileData::failed("HTTP status " + std::to_string(code));
    // Decoded only as a check: the bytes are cached and handed on as they were received.
    auto check = decode_tile(t.body, DecodeMode::Lenient, t.request.tile.name());
    if (!check) return TileData::failed("response is not a vector tile: " + check.error());
    if (cache_) cache_->store(t.request.tile, t.body);
    return TileData::found(std::move(t.body));
}

void HttpTileSource::finish(Transfer& t, int curl_result) {
    // Must run before the clean-up below, since judge reads the response code from the handle.
    TileData data = judge(t, curl_result);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    if (data.status == FetchStatus::Failed) {
        engine::Log::warning("[Map] download of tile " + t.request.tile.name() +
                             " failed: " + data.message);
    }
    // Called with no lock held, so the callback may fetch another tile from this source.
    t.request.done(std::move(data));
}

}  // namespace map
