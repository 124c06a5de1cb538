// The local test ad network's interstitial and rewarded ads. Showing one puts it on the test
// card at the next delivery (or reports why it can't show); the card's close, click and
// countdown come back as the ad's events, delivered like every other answer of the network
// (tween phase). Each ad shows once. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/full_screen_ad.h"

namespace platform {

class TestAdBackend;

// The show logic both kinds share; a member of its ad.
class TestAdShowing {
  public:
    // A rewarded showing counts down on the card and then grants its reward.
    TestAdShowing(std::shared_ptr<TestAdBackend> backend, std::string kind, bool rewarded,
                  bool show_fails);

    bool can_show() const { return !shown_ && !destroyed_; }
    void destroy() { destroyed_ = true; }
    // `owner` is the ad itself: while it is alive, this showing and `events` are too.
    void present(std::weak_ptr<const void> owner, FullScreenAdEvents* events,
                 std::function<void(const Reward&)> on_reward);

  private:
    void open(const std::weak_ptr<const void>& owner, FullScreenAdEvents* events,
              std::function<void(const Reward&)> on_reward);

    std::shared_ptr<TestAdBackend> backend_;
    std::string kind_;
    bool rewarded_;
    bool show_fails_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// What both kinds are: a FullScreenAd of `Base` that shows through its TestAdShowing.
template <typename Base>
class TestFullScreenAd : public Base, public std::enable_shared_from_this<TestFullScreenAd<Base>> {
  public:
    TestFullScreenAd(std::shared_ptr<TestAdBackend> backend, std::string kind, bool rewarded,
                     bool show_fails)
        : showing_(std::move(backend), std::move(kind), rewarded, show_fails) {}

    bool can_show() const override { return showing_.can_show(); }
    void destroy() override { showing_.destroy(); }

  protected:
    void present(std::function<void(const Reward&)> on_reward) {
        showing_.present(this->weak_from_this(), &this->events, std::move(on_reward));
    }

  private:
    TestAdShowing showing_;
};

class TestInterstitialAd final : public TestFullScreenAd<InterstitialAd> {
  public:
    TestInterstitialAd(std::shared_ptr<TestAdBackend> backend, bool show_fails)
        : TestFullScreenAd(std::move(backend), "Interstitial", false, show_fails) {}
    void show() override { present(nullptr); }
};

class TestRewardedAd final : public TestFullScreenAd<RewardedAd> {
  public:
    TestRewardedAd(std::shared_ptr<TestAdBackend> backend, bool show_fails)
        : TestFullScreenAd(std::move(backend), "Rewarded ad", true, show_fails) {}
    void show(std::function<void(const Reward&)> on_reward) override {
        present(std::move(on_reward));
    }
};

}  // namespace platform
