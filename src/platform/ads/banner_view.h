// BannerView: one banner slot of the banner/interstitial/rewarded ad network, anchored at the top
// or bottom of the screen. Shown or hidden by the game whether or not an ad has loaded yet; it
// draws only once loaded. The load callbacks run on the main thread, between the game's ticks.
#pragma once

#include <functional>

#include "platform/ads/ad_types.h"

namespace platform {

class BannerView {
  public:
    virtual ~BannerView() = default;

    std::function<void()> on_loaded;
    std::function<void(const AdError&)> on_load_failed;

    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;  // removes it from the screen; a pending load reports nothing
    virtual float height_in_pixels() const = 0;
};

}  // namespace platform
