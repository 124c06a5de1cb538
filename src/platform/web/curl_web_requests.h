// CurlWebRequests: WebRequests through libcurl's multi interface on a worker thread of its own.
// Transfers have a connect and a total time-out and a cap on the body's size; only http and
// https are spoken (redirects included) and TLS certificates are always verified. Images are
// decoded on the worker. Finished answers wait in a queue until the World's input phase, where
// their callbacks run on the main thread before any component ticks. Destroying the service
// aborts the transfers under way and drops their answers; it must go before its World.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "map/web_transfer_options.h"
#include "platform/web/web_requests.h"

namespace engine {
class World;
}

namespace platform {

// Time-outs, the body's size cap (4 MiB unless set) and an extra certificate bundle.
struct WebRequestOptions : map::WebTransferLimits {
    WebRequestOptions() { max_bytes = 4u << 20; }
};

class CurlWebRequests : public WebRequests {
  public:
    CurlWebRequests(engine::World& world, WebRequestOptions options = {});
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    void get_text(const std::string& url, TextDone done) override;
    void get_image(const std::string& url, ImageDone done) override;

    // Requests started and not yet handed to their callbacks (main thread).
    int in_flight() const { return in_flight_; }
    // Blocks until an answer is waiting for the main thread, or `limit` passes; true when one
    // is. Lets tests and tools wait for the network without stepping frames blindly.
    bool wait_for_answer(std::chrono::milliseconds limit);

  private:
    struct Transfer;
    void start(const std::string& url, std::function<void(WebResponse)> finished);
    void run();                                        // the worker thread
    void finish(Transfer& transfer, int curl_result);  // worker thread
    void deliver();                                    // main thread, input phase

    engine::World& world_;
    WebRequestOptions options_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    int hook_ = 0;
    int in_flight_ = 0;

    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<std::unique_ptr<Transfer>> starting_;  // handed to the worker
    std::deque<std::function<void()>> answers_;       // ready for the main thread
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread worker_;
};

}  // namespace platform
