// The run's ad SDKs: on the desktop, the local test ad network set up from the settings'
// `test_ads`. Installed into the World before the app starts, so the ads manager the app makes
// finds them. Main thread, at start-up.
#pragma once

#include "game/shell/settings.h"
#include "platform/ads/test_network/test_ad_config.h"

namespace engine {
class World;
}

// The test network's setup from the settings; a failure name it does not know is logged and
// left out.
platform::TestAdConfig test_ad_config(const game::Settings& settings);

void install_ad_network(engine::World& world, const game::Settings& settings);
