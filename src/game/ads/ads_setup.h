// The run's adverts, assembled at start-up (main thread, before the first scene loads):
//   - `test_ad_config` turns the settings' test_ads into the local test ad network's setup;
//   - `create_ads_manager` makes the MobileAdsManager on an object of its own, with the ad
//     identifiers of the settings, over whatever ad SDKs the AdSdks service holds;
//   - `start_desktop_ads` installs the local test ad network (the desktop's ad SDKs) and then
//     creates the manager.
#pragma once

#include "game/shell/settings.h"
#include "platform/ads/test_network/test_ad_config.h"

namespace engine {
class World;
}

namespace game {

class MobileAdsManager;

platform::TestAdConfig test_ad_config(const Settings& settings);
MobileAdsManager& create_ads_manager(engine::World& world, const Settings& settings);
MobileAdsManager& start_desktop_ads(engine::World& world, const Settings& settings);

}  // namespace game
