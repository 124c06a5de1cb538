// FullScreenAd: one loaded interstitial or rewarded ad of the banner/interstitial/rewarded ad
// network, held by the game until it is shown or replaced. The game sets `events` after the
// load; the network calls them on the main thread, between the game's ticks. An ad shows once.
#pragma once

#include <functional>

#include "platform/ads/ad_types.h"

namespace platform {

struct FullScreenAdEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdError&)> failed_to_show;
    std::function<void(const AdValue&)> paid;
};

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    FullScreenAdEvents events;

    virtual bool can_show() const = 0;  // loaded, not shown yet, not destroyed
    virtual void destroy() = 0;         // frees it; no event follows
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    // `on_reward` runs (main thread) when the player has earned the reward; never when the ad
    // is closed first.
    virtual void show(std::function<void(const Reward&)> on_reward) = 0;
};

}  // namespace platform
