/*
 * Translates the `test_ads` settings into the test ad network's own config and installs that
 * network into the World.
 */
#include "ads_wiring.h"

#include "engine/log.h"
#include "platform/ads/test_network/install_test_ad_network.h"

platform::TestAdConfig test_ad_config(const game::Settings& settings) {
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
    // Replaces the whole list, so the rewarded video placement from the settings is the only one
    // the test network treats as rewarded.
    config.rewarded_placements = {settings.rewarded_video_placement_id};
    return config;
}

void install_ad_network(engine::World& world, const game::Settings& settings) {
    platform::install_test_ad_network(world, test_ad_config(settings));
}
