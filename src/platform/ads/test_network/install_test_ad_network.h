// The desktop's ad SDKs: installs the local test ad network behind both ad SDK interfaces of the
// World's AdSdks service and says so in the log. Called by the app at start-up, before the ads
// manager is created. Main thread.
#pragma once

#include "platform/ads/test_network/test_ad_config.h"

namespace engine {
class World;
}

namespace platform {

class TestAdNetwork;
class TestVideoAdNetwork;

struct InstalledTestAds {
    TestAdNetwork& ads;
    TestVideoAdNetwork& video;
};

InstalledTestAds install_test_ad_network(engine::World& world, TestAdConfig config);

}  // namespace platform
