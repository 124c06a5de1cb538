// WebRequests: plain GET requests of the game's downloads (the promotion descriptors and
// images). A request is started on the main thread and runs in the platform's transfer
// machinery; its answer is handed back to the main thread and its callback runs there, at the
// start of a later frame (never inside the call that started it). Every request ends in exactly
// one answer unless the service is destroyed first, which drops the answers still due.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/raw_image.h"

namespace platform {

struct WebResponse {
    bool ok = false;  // a 200 answer received whole (and, for images, decoded)
    long status = 0;  // the HTTP status, 0 when none came
    std::string body;
    std::string error;  // why it failed, for the log: "HTTP status 404", "timed out after ..."
};

struct WebImageResponse {
    bool ok = false;
    std::string error;
    engine::Picture picture;  // RGBA, top row first
};

class WebRequests {
  public:
    using TextDone = std::function<void(WebResponse)>;
    using ImageDone = std::function<void(WebImageResponse)>;

    virtual ~WebRequests() = default;

    virtual void get_text(const std::string& url, TextDone done) = 0;
    // The body decoded as a PNG or JPEG picture; anything else is a failed answer.
    virtual void get_image(const std::string& url, ImageDone done) = 0;
};

}  // namespace platform
