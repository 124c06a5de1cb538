// TestAdNetwork: the local test ad network behind the banner/interstitial/rewarded ad SDK
// interface. Initialization and every load answer after the configured latency of game time;
// loads fill by the fill rate; the failures named in the configuration are forced; shows go to
// the shared test card. Nothing leaves the machine. Main thread only; answers arrive in the
// tween phase (see TestAdBackend).
#pragma once

#include <functional>
#include <memory>

#include "platform/ads/ad_network.h"

namespace platform {

class TestAdBackend;

class TestAdNetwork final : public AdNetwork, public std::enable_shared_from_this<TestAdNetwork> {
  public:
    explicit TestAdNetwork(std::shared_ptr<TestAdBackend> backend);

    void set_events_on_main_thread(bool on) override { events_on_main_thread_ = on; }
    void set_request_configuration(AdRequestConfiguration configuration) override;
    void initialize(InitCallback on_complete) override;

    AdSize current_orientation_anchored_adaptive_size(int width) const override;
    std::shared_ptr<BannerView> create_banner(const std::string& ad_unit_id, AdSize size,
                                              BannerPosition position) override;

    void load_interstitial(const std::string& ad_unit_id, const AdRequest& request,
                           LoadCallback<InterstitialAd> on_loaded) override;
    void load_rewarded(const std::string& ad_unit_id, const AdRequest& request,
                       LoadCallback<RewardedAd> on_loaded) override;

    bool initialized() const { return initialized_; }
    bool events_on_main_thread() const { return events_on_main_thread_; }
    const AdRequestConfiguration& request_configuration() const { return configuration_; }

  private:
    float pixels_per_unit() const;
    // Runs `answer` after the latency, if this network is still there.
    void later(std::function<void(TestAdNetwork&)> answer);

    std::shared_ptr<TestAdBackend> backend_;
    AdRequestConfiguration configuration_;
    bool events_on_main_thread_ = false;
    bool initialized_ = false;
};

}  // namespace platform
