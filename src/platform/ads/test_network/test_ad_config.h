// TestAdConfig: how the local test ad network behaves: the share of loads that fill, the delay
// from a request to its answer (game seconds), the failures it is told to force (one per
// failure branch of the game) and the rewarded countdown. Read by the test network on the main
// thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/ads/test_ad_failure.h"

namespace platform {

// The settings' names for the failures: "ads_init", "banner_load", ...
std::string_view to_string(TestAdFailure failure);
std::optional<TestAdFailure> parse_test_ad_failure(std::string_view name);

struct TestAdConfig {
    double fill_rate = 1.0;  // 0 to 1; a load that does not fill answers "no fill"
    double latency_s = 0.5;  // from a request (initialization, load) to its answer
    std::set<TestAdFailure> failures;
    double reward_countdown_s = 5;  // how long a rewarded ad must stay up to earn its reward
    double reward_amount = 10;
    std::set<std::string> rewarded_placements{"rewardedVideo"};  // video placements that reward

    bool forces(TestAdFailure failure) const { return failures.count(failure) > 0; }
};

}  // namespace platform
