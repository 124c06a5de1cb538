// Waiting routines over the World's web requests: a GET whose answer the routine waits for,
// frame by frame, on the main thread. A run without web requests answers at once with a failure.
#pragma once

#include <memory>
#include <string>

#include "engine/routine.h"
#include "platform/web/web_requests.h"

namespace engine {
class World;
}

namespace game {

template <typename Response>
struct WebFetch {
    bool done = false;
    Response response;
};

engine::Routine FetchText(engine::World& world, std::string url,
                          std::shared_ptr<WebFetch<platform::WebResponse>> out);
engine::Routine FetchImage(engine::World& world, std::string url,
                           std::shared_ptr<WebFetch<platform::WebImageResponse>> out);

}  // namespace game
