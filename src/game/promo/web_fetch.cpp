#include "game/promo/web_fetch.h"

#include "engine/world.h"
#include "platform/system_devices.h"

namespace game {
namespace {

template <typename Response, typename Callback>
engine::Routine fetch(engine::World& world, std::string url,
                      std::shared_ptr<WebFetch<Response>> out,
                      void (platform::WebRequests::*get)(const std::string&, Callback)) {
    auto* devices = world.find_service<platform::SystemDevices>();
    if (platform::WebRequests* web = devices ? devices->web.get() : nullptr) {
        (web->*get)(url, [out](Response response) {
            out->response = std::move(response);
            out->done = true;
        });
    } else {
        out->response.error = "this run has no web access";
        out->done = true;
    }
    // A named wait on a plain pointer: g++ 12 destroys a temporary awaiter that owns a
    // shared_ptr twice. `out` lives in this routine's frame until it ends.
    engine::WaitUntil answered{[answer = out.get()] { return answer->done; }};
    co_await answered;
}

}  // namespace

engine::Routine FetchText(engine::World& world, std::string url,
                          std::shared_ptr<WebFetch<platform::WebResponse>> out) {
    return fetch(world, std::move(url), std::move(out), &platform::WebRequests::get_text);
}

engine::Routine FetchImage(engine::World& world, std::string url,
                           std::shared_ptr<WebFetch<platform::WebImageResponse>> out) {
    return fetch(world, std::move(url), std::move(out), &platform::WebRequests::get_image);
}

}  // namespace game
