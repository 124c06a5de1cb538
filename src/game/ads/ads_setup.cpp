#include "game/ads/ads_setup.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "platform/ads/test_network/install_test_ad_network.h"

namespace game {

platform::TestAdConfig test_ad_config(const Settings& settings) {
    platform::TestAdConfig config;
    config.fill_rate = settings.test_ads.fill_rate;
    config.latency_s = settings.test_ads.latency_s;
    for (const auto& name : settings.test_ads.fail_kinds) {
        if (auto failure = platform::parse_test_ad_failure(name))
            config.failures.insert(*failure);
        else
            engine::Log::warning("Ads: the test ad network knows no failure '" + name +
                                 "'; it is left out");
    }
    config.rewarded_placements = {settings.rewarded_video_placement_id};
    return config;
}

MobileAdsManager& create_ads_manager(engine::World& world, const Settings& settings) {
    // Built inactive so the identifiers are in place before it wakes, as scene data would be.
    auto& holder = world.create_object("MobileAdsManager");
    holder.set_active(false);
    auto& manager = holder.add_component<MobileAdsManager>();
    manager.BannerId = settings.banner_ad_unit_id;
    manager.InterstitalId = settings.interstitial_ad_unit_id;
    manager.RewardAdId = settings.rewarded_ad_unit_id;
    manager.GameId = settings.video_ads_game_id;
    manager.TestDeviceId = settings.test_device_id;
    manager.VideoPlacement = settings.video_placement_id;
    manager.RewardedVideoPlacement = settings.rewarded_video_placement_id;
    holder.set_active(true);
    return manager;
}

MobileAdsManager& start_desktop_ads(engine::World& world, const Settings& settings) {
    platform::install_test_ad_network(world, test_ad_config(settings));
    return create_ads_manager(world, settings);
}

}  // namespace game
