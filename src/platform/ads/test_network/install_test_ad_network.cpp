/*
 * Builds one backend, hands it to both test networks and stores these in the World's ad service,
 * so they share one delivery queue and one full-screen card.
 */
#include "platform/ads/test_network/install_test_ad_network.h"

#include <memory>
#include <sstream>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/ads/ad_sdks.h"
#include "platform/ads/test_network/test_ad_backend.h"
#include "platform/ads/test_network/test_ad_network.h"
#include "platform/ads/test_network/test_video_ad_network.h"

namespace platform {

InstalledTestAds install_test_ad_network(engine::World& world, TestAdConfig config) {
    std::ostringstream line;
    line << "Ads: the local test ad network serves both ad SDKs (test ads only, no network traffic;"
         << " fill rate " << config.fill_rate << ", latency " << config.latency_s << " s";
    // The log line is composed first because the configuration is moved into the backend below.
    for (TestAdFailure failure : config.failures) line << ", forcing " << to_string(failure);
    line << ")";

    auto backend = std::make_shared<TestAdBackend>(world, std::move(config));
    auto ads = std::make_shared<TestAdNetwork>(backend);
    auto video = std::make_shared<TestVideoAdNetwork>(backend);
    auto& sdks = world.service<AdSdks>();
    sdks.ads = ads;
    sdks.video = video;
    engine::Log::info(line.str());
    // The returned references do not own the networks; the service's shared pointers keep them
    // alive.
    return {*ads, *video};
}

}  // namespace platform
