// VideoAdNetwork: the video ad SDK as the game uses it: privacy metadata, initialization with the
// game identifier, and loads and shows of placements by id ("video", "rewardedVideo"). Called on
// the main thread; listeners are called back later (see video_ad_listeners.h), held weakly so a
// listener that is gone is simply not called. A component passes itself with
// `listener_of<VideoShowListener>(*this)`.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/video_ad_listeners.h"

namespace platform {

class VideoAdNetwork {
  public:
    virtual ~VideoAdNetwork() = default;

    virtual void set_metadata(const std::string& category, const std::string& key,
                              const std::string& value) = 0;
    virtual bool is_initialized() const = 0;
    virtual void initialize(const std::string& game_id, bool test_mode,
                            std::weak_ptr<VideoInitListener> listener) = 0;
    virtual void load(const std::string& placement_id,
                      std::weak_ptr<VideoLoadListener> listener) = 0;
    virtual void show(const std::string& placement_id,
                      std::weak_ptr<VideoShowListener> listener) = 0;
};

// A weak listener handle for an object owned by a shared_ptr (an engine component): it shares
// the owner's lifetime, so the SDK stops calling it once the owner is gone.
template <typename Listener, typename Owner>
std::weak_ptr<Listener> listener_of(Owner& owner) {
    auto self = owner.shared_from_this();
    return std::shared_ptr<Listener>(self, static_cast<Listener*>(&owner));
}

}  // namespace platform
