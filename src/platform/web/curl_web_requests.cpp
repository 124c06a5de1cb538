/*
 * Runs web requests on one worker thread and hands the answers back in the World's input phase. A
 * request moves from starting_ to active_, which only the worker uses, and its answer goes into
 * answers_, which deliver empties. mutex_ guards starting_, answers_ and stopping_; callers'
 * callbacks run outside it.
 */
#include "platform/web/curl_web_requests.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/world.h"
#include "map/web_transfer_options.h"
#include "platform/images/image_codec.h"

namespace platform {
namespace {

void init_curl_once() {
    // A function-local static is initialized once even when several threads arrive together, so
    // libcurl's global setup runs a single time.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

}  // namespace

// One request from queue to answer. libcurl keeps raw pointers to it and to its error buffer, so
// it lives behind a unique_ptr: moving it between queues leaves its address unchanged.
struct CurlWebRequests::Transfer {
    std::string url;
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    std::function<void(WebResponse)> finished;  // worker thread: turns the answer into a task

    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // With a cap of 1000 and 900 bytes held, a chunk of 100 still fits and one of 200 is
        // refused whole. The flag lets finish tell this from other write errors.
        if (t->body.size() + n > t->cap) {
            t->too_large = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }
};

CurlWebRequests::CurlWebRequests(engine::World& world, WebRequestOptions options)
    : world_(world), options_(std::move(options)) {
    init_curl_once();
    multi_ = curl_multi_init();
    hook_ = world_.add_phase_hook(engine::FramePhase::Input, [this] { deliver(); });
    // Started last, because the worker reads multi_ as soon as it runs.
    worker_ = std::thread([this] { run(); });
}

CurlWebRequests::~CurlWebRequests() {
    // The order matters: no more deliveries, then the stop flag, then a wakeup so the worker
    // leaves its poll at once, then the join. The multi handle is freed only after the worker is
    // done with it. Requests still open never get their callback.
    world_.remove_phase_hook(hook_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebRequests::get_text(const std::string& url, TextDone done) {
    start(url, [this, done = std::move(done)](WebResponse response) mutable {
        std::lock_guard lock(mutex_);
        answers_.push_back([done = std::move(done), response = std::move(response)]() mutable {
            done(std::move(response));
        });
    });
}

void CurlWebRequests::get_image(const std::string& url, ImageDone done) {
    start(url, [this, done = std::move(done)](WebResponse response) mutable {
        WebImageResponse image;
        if (response.ok) {
            // Decoding happens before the lock is taken, on the worker for a fetched picture, so a
            // large one holds up neither the frame nor the mutex.
            auto decoded = decode_image(response.body);
            if (decoded) {
                image.ok = true;
                image.picture = std::move(decoded).value();
            } else {
                image.error = "the answer is no picture: " + decoded.error();
            }
        } else {
            image.error = std::move(response.error);
        }
        std::lock_guard lock(mutex_);
        answers_.push_back([done = std::move(done), image = std::move(image)]() mutable {
            done(std::move(image));
        });
    });
}

void CurlWebRequests::start(const std::string& url, std::function<void(WebResponse)> finished) {
    ++in_flight_;
    auto t = std::make_unique<Transfer>();
    t->url = url;
    t->cap = options_.max_bytes;
    t->finished = std::move(finished);
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // A refused request is answered on the calling thread but still through answers_, so the
    // caller's callback never runs inside get_text or get_image. finished locks mutex_ itself and
    // must be called without it.
    if (!multi_ || !web) {
        WebResponse refused;
        refused.error = multi_ ? "not an http:// or https:// address" : "no web transfer engine";
        t->finished(std::move(refused));
        answered_.notify_all();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        starting_.push_back(std::move(t));
    }
    // Ends the worker's poll early; otherwise the new request could wait up to a second to start.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool CurlWebRequests::wait_for_answer(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Only waits: true means an answer is queued, and deliver still has to run before the callback
    // sees it.
    return answered_.wait_for(lock, limit, [this] { return !answers_.empty(); });
}

void CurlWebRequests::deliver() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets callbacks start new requests without a deadlock; an answer
        // queued meanwhile waits for the next input phase.
        ready.swap(answers_);
    }
    for (auto& answer : ready) {
        --in_flight_;
        answer();
    }
}

// Each round checks for the stop flag, starts queued requests, moves all transfers on, finishes
// the completed ones and sleeps until there is something to do.
void CurlWebRequests::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) return;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> starting;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            starting.swap(starting_);
        }
        for (auto& t : starting) {
            CURL* e = curl_easy_init();
            if (!e) {
                WebResponse failed;
                failed.error = "cannot start a web transfer";
                t->finished(std::move(failed));
                answered_.notify_all();
                continue;
            }
            t->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
            map::apply_web_transfer_options(e, options_);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
            curl_multi_add_handle(multi, e);
            active_.push_back(std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == active_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            active_.erase(it);
            // The result is passed by value because finish removes the easy handle, after which
            // msg is no longer valid.
            finish(*t, msg->data.result);
        }
        // Returns on socket activity, a wakeup or after 1000 ms, whichever comes first.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by stopping leave the multi handle before they are freed, as libcurl
    // requires.
    for (auto& t : active_) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    active_.clear();
}

void CurlWebRequests::finish(Transfer& t, int curl_result) {
    const auto result = static_cast<CURLcode>(curl_result);
    WebResponse response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
    // Size comes first: an abort from on_data reaches here as a plain write error, which would
    // hide the reason. Any status but 200, even 204, counts as a failure, and the body is passed
    // on only on success.
    if (t.too_large || result == CURLE_FILESIZE_EXCEEDED) {
        response.error =
            "the answer is larger than " + std::to_string(options_.max_bytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out: " + std::string(t.error[0] ? t.error : "no answer in time");
    } else if (result != CURLE_OK) {
        response.error = std::string(curl_easy_strerror(result)) +
                         (t.error[0] ? std::string(": ") + t.error : std::string());
    } else if (response.status != 200) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
        response.body = std::move(t.body);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.finished(std::move(response));
    answered_.notify_all();
}

}  // namespace platform
