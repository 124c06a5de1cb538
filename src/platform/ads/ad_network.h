// AdNetwork: the banner/interstitial/rewarded ad SDK as the game uses it: set-up, initialization,
// banner views, and loads of interstitial and rewarded ads. Called on the main thread; every
// callback arrives on the main thread, between the game's ticks, never inside the call that
// asked for it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"

namespace platform {

// The network's answer to initialization: each of its adapters and its state.
struct AdInitializationStatus {
    std::map<std::string, std::string> adapters;
};

struct AdRequestConfiguration {
    std::vector<std::string> test_device_ids;  // devices that get test ads only
    bool tag_for_child_directed_treatment = false;
};

class AdNetwork {
  public:
    // The entry of the test device list that stands for any simulator or emulator.
    static constexpr std::string_view kSimulatorDeviceId = "SIMULATOR";

    // A null status: the network could not start; nothing should be requested from it.
    using InitCallback = std::function<void(const AdInitializationStatus* status)>;
    // Exactly one of `ad` and `error` is set, or neither when the network had nothing to give.
    template <typename Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdError* error)>;

    virtual ~AdNetwork() = default;

    virtual void set_events_on_main_thread(bool on) = 0;
    virtual void set_request_configuration(AdRequestConfiguration configuration) = 0;
    virtual void initialize(InitCallback on_complete) = 0;

    // The adaptive banner size for the screen's current orientation at `width` (or the full
    // screen width for AdSize::kFullWidth).
    virtual AdSize current_orientation_anchored_adaptive_size(int width) const = 0;
    virtual std::shared_ptr<BannerView> create_banner(const std::string& ad_unit_id, AdSize size,
                                                      BannerPosition position) = 0;

    virtual void load_interstitial(const std::string& ad_unit_id, const AdRequest& request,
                                   LoadCallback<InterstitialAd> on_loaded) = 0;
    virtual void load_rewarded(const std::string& ad_unit_id, const AdRequest& request,
                               LoadCallback<RewardedAd> on_loaded) = 0;
};

}  // namespace platform
