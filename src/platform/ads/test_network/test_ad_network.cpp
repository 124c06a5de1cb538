/*
 * Answers the ad SDK's initialize and load calls from local configuration. Each request is wrapped
 * by later(), which waits out the backend's latency and runs the answer only if the network still
 * exists; the answer then reads the configuration and the initialized flag as they stand at that
 * moment. Interstitial and rewarded loads share answer_load and differ only in their failure set
 * and ad type. Banners are created at once and run their own loads on the same backend.
 */
#include "platform/ads/test_network/test_ad_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/ads/test_network/test_ad_backend.h"
#include "platform/ads/test_network/test_banner_view.h"
#include "platform/ads/test_network/test_full_screen_ads.h"

namespace platform {

namespace {

// The failures that tell one kind of full-screen ad from the other, so answer_load needs no branch
// on the kind.
struct FullScreenFailures {
    TestAdFailure load, no_fill, show;
};

// One full-screen load: an error, nothing at all, or a fresh ad, by the configuration.
template <typename Ad>
void answer_load(const std::shared_ptr<TestAdBackend>& backend, bool initialized,
                 const std::string& ad_unit_id, FullScreenFailures failures,
                 const AdNetwork::LoadCallback<typename Ad::Interface>& on_loaded) {
    const TestAdConfig& config = backend->config();
    std::string problem;
    if (!initialized)
        problem = "the test ad network is not initialized";
    else if (ad_unit_id.empty())
        problem = "the request has no ad unit id";
    else if (config.forces(failures.load))
        problem = "the test ad failed to load (forced by test_ads)";
    // The first problem found wins, so an uninitialized network hides a forced failure, and a
    // forced failure hides the fill rate.
    if (!problem.empty()) {
        AdError error{problem};
        on_loaded(nullptr, &error);
    } else if (config.forces(failures.no_fill)) {
        // Neither an ad nor an error: a forced no-fill exercises the caller's branch for an empty
        // answer, unlike a missed fill rate below, which carries an error.
        on_loaded(nullptr, nullptr);
    } else if (!backend->fills()) {
        AdError error{"No fill."};
        on_loaded(nullptr, &error);
    } else {
        // Whether the show will fail is fixed here at load time and travels with the ad.
        on_loaded(std::make_shared<typename Ad::Type>(backend, config.forces(failures.show)),
                  nullptr);
    }
}

// Pairs the interface named in the callback with the class to construct. answer_load can't deduce
// it from its arguments, so callers name it.
struct Interstitial {
    using Interface = InterstitialAd;
    using Type = TestInterstitialAd;
};
struct Rewarded {
    using Interface = RewardedAd;
    using Type = TestRewardedAd;
};

}  // namespace

TestAdNetwork::TestAdNetwork(std::shared_ptr<TestAdBackend> backend)
    : backend_(std::move(backend)) {}

void TestAdNetwork::set_request_configuration(AdRequestConfiguration configuration) {
    configuration_ = std::move(configuration);
}

void TestAdNetwork::initialize(InitCallback on_complete) {
    later([on_complete = std::move(on_complete)](TestAdNetwork& self) {
        if (self.backend_->config().forces(TestAdFailure::AdsInit)) {
            engine::Log::warning(
                "Test ad network: initialization ends without a status (forced by test_ads)");
            // The initialized flag stays false on this path, so later loads answer with the "not
            // initialized" error.
            if (on_complete) on_complete(nullptr);
            return;
        }
        self.initialized_ = true;
        AdInitializationStatus status{{{"TestAdNetwork", "ready"}}};
        if (on_complete) on_complete(&status);
    });
}

void TestAdNetwork::later(std::function<void(TestAdNetwork&)> answer) {
    // A weak pointer keeps a pending answer from prolonging the network's life. The network must
    // be owned by a shared_ptr, or this pointer is empty and no answer runs.
    std::weak_ptr<TestAdNetwork> weak = weak_from_this();
    backend_->after_latency([weak, answer = std::move(answer)] {
        if (auto self = weak.lock()) answer(*self);
    });
}

float TestAdNetwork::pixels_per_unit() const {
    float dpi = backend_->world().screen().dpi;
    // One unit is a pixel at 160 dpi, so 320 dpi gives 2 pixels per unit. An unknown dpi of 0
    // counts as 1, which also keeps the division by this value valid.
    return dpi > 0 ? dpi / 160 : 1;
}

// The test network's adaptive rule: the standard banner heights by the width available.
AdSize TestAdNetwork::current_orientation_anchored_adaptive_size(int width) const {
    // Full width is turned from pixels into units: 1080 pixels at 320 dpi become 540 units, which
    // gives a height of 60 below.
    if (width == AdSize::kFullWidth)
        width = static_cast<int>(std::lround(backend_->world().screen().width / pixels_per_unit()));
    // Any other negative width becomes 0 and gets the smallest height, 50.
    width = std::max(width, 0);
    int height = width >= 728 ? 90 : width >= 468 ? 60 : 50;
    return AdSize{width, height};
}

std::shared_ptr<BannerView> TestAdNetwork::create_banner(const std::string& ad_unit_id, AdSize size,
                                                         BannerPosition position) {
    // The view works in pixels, so a height of 50 units at 320 dpi is passed as 100. The width
    // isn't passed on, as the strip spans the screen.
    return std::make_shared<TestBannerView>(
        backend_, ad_unit_id, static_cast<float>(size.height) * pixels_per_unit(), position);
}

void TestAdNetwork::load_interstitial(const std::string& ad_unit_id, const AdRequest&,
                                      LoadCallback<InterstitialAd> on_loaded) {
    // The id is copied because the caller's string may be gone when the answer runs.
    later([ad_unit_id, on_loaded = std::move(on_loaded)](TestAdNetwork& self) {
        answer_load<Interstitial>(
            self.backend_, self.initialized_, ad_unit_id,
            {TestAdFailure::InterstitialLoad, TestAdFailure::InterstitialNoFill,
             TestAdFailure::InterstitialShow},
            on_loaded);
    });
}

void TestAdNetwork::load_rewarded(const std::string& ad_unit_id, const AdRequest&,
                                  LoadCallback<RewardedAd> on_loaded) {
    later([ad_unit_id, on_loaded = std::move(on_loaded)](TestAdNetwork& self) {
        answer_load<Rewarded>(self.backend_, self.initialized_, ad_unit_id,
                              {TestAdFailure::RewardedLoad, TestAdFailure::RewardedNoFill,
                               TestAdFailure::RewardedShow},
                              on_loaded);
    });
}

}  // namespace platform
