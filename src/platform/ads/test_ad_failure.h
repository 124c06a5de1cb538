// The failures the local test ad network can be told to force, one per failure branch of the
// game, with the names the settings file gives them ("ads_init", "banner_load", ...). The one
// list both the settings reader and the test network read. Constant data; any thread.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace platform {

enum class TestAdFailure {
    AdsInit,             // the banner/interstitial/rewarded network initializes without a status
    BannerLoad,          // a banner fails to load
    InterstitialLoad,    // an interstitial load ends with an error
    InterstitialNoFill,  // an interstitial load ends with neither an ad nor an error
    InterstitialShow,    // a loaded interstitial fails to show
    RewardedLoad,        // the same three for rewarded ads
    RewardedNoFill,
    RewardedShow,
    VideoInit,  // the video network fails to initialize
    VideoLoad,  // a video placement fails to load
    VideoShow,  // a video placement fails to show
};

inline constexpr std::array<std::pair<TestAdFailure, std::string_view>, 11> kTestAdFailures = {{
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

}  // namespace platform
