#include "platform/ads/test_network/test_ad_config.h"

#include <array>
#include <utility>

namespace platform {

namespace {
constexpr std::array<std::pair<TestAdFailure, std::string_view>, 11> kNames = {{
    {TestAdFailure::AdsInit, "ads_init"},
    {TestAdFailure::BannerLoad, "banner_load"},
    {TestAdFailure::InterstitialLoad, "interstitial_load"},
    {TestAdFailure::InterstitialNoFill, "interstitial_no_fill"},
    {TestAdFailure::InterstitialShow, "interstitial_show"},
    {TestAdFailure::RewardedLoad, "rewarded_load"},
    {TestAdFailure::RewardedNoFill, "rewarded_no_fill"},
    {TestAdFailure::RewardedShow, "rewarded_show"},
    {TestAdFailure::VideoInit, "video_init"},
    {TestAdFailure::VideoLoad, "video_load"},
    {TestAdFailure::VideoShow, "video_show"},
}};
}  // namespace

std::string_view to_string(TestAdFailure failure) {
    for (const auto& [kind, name] : kNames)
        if (kind == failure) return name;
    return "";
}

std::optional<TestAdFailure> parse_test_ad_failure(std::string_view name) {
    for (const auto& [kind, known] : kNames)
        if (known == name) return kind;
    return std::nullopt;
}

}  // namespace platform
