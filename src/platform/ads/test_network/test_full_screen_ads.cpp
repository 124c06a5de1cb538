/*
 * Puts a loaded ad on the shared card and turns the card's callbacks into the ad's events.
 * present() queues the show, open() checks at delivery whether it can happen, and the callbacks it
 * hands to the card are queued through the backend in turn. Every queued step locks the owner
 * first, because the raw pointers to the showing and its events are valid only while the ad lives.
 */
#include "platform/ads/test_network/test_full_screen_ads.h"

#include <type_traits>
#include <utility>

#include "platform/ads/test_network/test_ad_backend.h"
#include "platform/ads/test_network/test_ad_card.h"

namespace platform {

namespace {

// Runs one of the ad's hooks from a copy: the hook may replace or drop the ad it belongs to.
template <typename... Args>
void fire(const std::function<void(Args...)>& hook, std::type_identity_t<Args>... args) {
    // The argument types come from the hook's signature alone, so an argument only has to convert
    // to them. An empty hook is skipped.
    auto copy = hook;
    if (copy) copy(args...);
}

}  // namespace

TestAdShowing::TestAdShowing(std::shared_ptr<TestAdBackend> backend, std::string kind,
                             bool rewarded, bool show_fails)
    : backend_(std::move(backend)),
      kind_(std::move(kind)),
      rewarded_(rewarded),
      show_fails_(show_fails) {}

void TestAdShowing::present(std::weak_ptr<const void> owner, FullScreenAdEvents* events,
                            std::function<void(const Reward&)> on_reward) {
    backend_->soon([this, owner, events, on_reward = std::move(on_reward)] {
        // `alive` holds the ad until open() returns, even if a hook drops the last outside
        // reference.
        if (auto alive = owner.lock()) open(owner, events, on_reward);
    });
}

void TestAdShowing::open(const std::weak_ptr<const void>& owner, FullScreenAdEvents* events,
                         std::function<void(const Reward&)> on_reward) {
    // An ad destroyed between show() and this delivery ends silently, with no failure event.
    if (destroyed_) return;
    std::string problem;
    // Checked at delivery, so of two shows queued together the second fails here. The other
    // failures leave shown_ false, and the ad can be tried again.
    if (shown_)
        problem = "this ad was shown already";
    else if (show_fails_)
        problem = "the test ad failed to show (forced by test_ads)";
    else if (backend_->card_showing() || !backend_->card())
        problem = "another ad is on screen";
    if (!problem.empty()) {
        fire(events->failed_to_show, AdError{problem});
        return;
    }
    shown_ = true;

    // Every later hook runs only while the ad is still held by someone.
    auto later = [backend = backend_, owner, events](auto step) {
        backend->soon([owner, events, step] {
            if (auto alive = owner.lock()) step(*events);
        });
    };
    TestAdShow show;
    show.kind = kind_;
    if (rewarded_) {
        show.reward_after_s = backend_->config().reward_countdown_s;
        Reward reward{"coins", backend_->config().reward_amount};
        // The reward has its own path from the countdown; closing the card early just means this
        // never runs.
        show.on_reward = [backend = backend_, owner, on_reward, reward] {
            backend->soon([owner, on_reward, reward] {
                if (auto alive = owner.lock(); alive && on_reward) on_reward(reward);
            });
        };
    }
    show.on_click = [later] { later([](FullScreenAdEvents& e) { fire(e.clicked); }); };
    // The earned flag is ignored: closed fires whether or not the reward was earned.
    show.on_close = [later](bool) { later([](FullScreenAdEvents& e) { fire(e.closed); }); };
    backend_->card()->present(std::move(show));

    // These fire directly, as open() already runs inside a delivery, and after the card is up.
    fire(events->opened);
    fire(events->impression);
    fire(events->paid, AdValue{"USD", 0});
}

}  // namespace platform
