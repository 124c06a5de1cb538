// AdSdks: the two ad SDKs of this run, installed by the app before the game's ads manager is
// created (the desktop installs the local test ad network behind both). A World service; either
// may be missing, and the game then runs without that network's adverts. Main thread only.
#pragma once

#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/ads/video_ad_network.h"

namespace engine {
class World;
}

namespace platform {

struct AdSdks {
    explicit AdSdks(engine::World&) {}

    std::shared_ptr<AdNetwork> ads;         // banner, interstitial, rewarded
    std::shared_ptr<VideoAdNetwork> video;  // "video" and "rewardedVideo" placements
};

}  // namespace platform
