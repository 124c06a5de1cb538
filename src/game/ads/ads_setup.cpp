#include "game/ads/ads_setup.h"

#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"

namespace game {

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

}  // namespace game
