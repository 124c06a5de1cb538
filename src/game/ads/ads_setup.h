// The run's ads manager, made at start-up (main thread, before the first scene loads) on an
// object of its own, with the ad identifiers of the settings, over whatever ad SDKs the World's
// AdSdks service holds (the program installs them first; none means no adverts).
#pragma once

#include "game/shell/settings.h"

namespace engine {
class World;
}

namespace game {

class MobileAdsManager;

MobileAdsManager& create_ads_manager(engine::World& world, const Settings& settings);

}  // namespace game
