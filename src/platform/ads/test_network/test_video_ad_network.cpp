/*
 * Plays the video ad SDK against local configuration: initialize, then load a placement, then show
 * it. Every answer passes through later(), which drops it if the network is gone, and listeners
 * are held weakly, so one that has gone away is skipped while the network's own state still
 * changes. The set of loaded placements links the calls: load() adds to it and open() takes from
 * it. The shared card reports clicks and the close, which go back to the listener as later
 * answers.
 */
#include "platform/ads/test_network/test_video_ad_network.h"

#include <utility>

#include "platform/ads/test_network/test_ad_backend.h"
#include "platform/ads/test_network/test_ad_card.h"

namespace platform {

namespace {
// A plain C string, so messages wrap their first part in std::string before appending it.
constexpr const char* kForced = " (forced by test_ads)";
}

TestVideoAdNetwork::TestVideoAdNetwork(std::shared_ptr<TestAdBackend> backend)
    : backend_(std::move(backend)) {}

void TestVideoAdNetwork::later(double seconds, std::function<void(TestVideoAdNetwork&)> answer) {
    // Needs the network to be owned by a shared_ptr; otherwise the weak pointer is empty and no
    // answer is delivered.
    std::weak_ptr<TestVideoAdNetwork> weak = weak_from_this();
    backend_->after(seconds, [weak, answer = std::move(answer)] {
        if (auto self = weak.lock()) answer(*self);
    });
}

void TestVideoAdNetwork::set_metadata(const std::string& category, const std::string& key,
                                      const std::string& value) {
    // Setting the same category and key again replaces the earlier value.
    metadata_[category + "." + key] = value;
}

void TestVideoAdNetwork::initialize(const std::string& game_id, bool,
                                    std::weak_ptr<VideoInitListener> listener) {
    if (initialized_ || initializing_) return;  // one initialization per run, as on the phones
    initializing_ = true;
    later(backend_->config().latency_s, [game_id, listener](TestVideoAdNetwork& self) {
        // Cleared whatever the outcome, so initialize() can be called again after a failure; after
        // a success the initialized flag blocks it.
        self.initializing_ = false;
        auto target = listener.lock();
        if (game_id.empty()) {
            if (target)
                target->OnInitializationFailed(VideoInitError::InvalidArgument,
                                               "the game id is empty");
        } else if (self.backend_->config().forces(TestAdFailure::VideoInit)) {
            if (target)
                target->OnInitializationFailed(
                    VideoInitError::InternalError,
                    std::string("the test video network failed to start") + kForced);
        } else {
            // Set before the listener is told, so is_initialized() is already true inside its
            // callback, and set even when the listener is gone.
            self.initialized_ = true;
            if (target) target->OnInitializationComplete();
        }
    });
}

void TestVideoAdNetwork::load(const std::string& placement_id,
                              std::weak_ptr<VideoLoadListener> listener) {
    later(backend_->config().latency_s, [placement_id, listener](TestVideoAdNetwork& self) {
        auto fail = [&](VideoLoadError error, const std::string& message) {
            if (auto target = listener.lock())
                target->OnVideoAdFailedToLoad(placement_id, error, message);
        };
        // Checked when the answer is due, not when load() was called, so a load requested during
        // initialization succeeds if that has finished by then.
        if (!self.initialized_)
            return fail(VideoLoadError::NotInitialized,
                        "the test video network is not initialized");
        if (placement_id.empty())
            return fail(VideoLoadError::InvalidArgument, "the placement id is empty");
        if (self.backend_->config().forces(TestAdFailure::VideoLoad))
            return fail(VideoLoadError::InternalError,
                        std::string("the test video failed to load") + kForced);
        if (!self.backend_->fills()) return fail(VideoLoadError::NoFill, "No fill.");
        // A set, so loading a placement twice before showing it still allows just one show.
        self.loaded_.insert(placement_id);
        if (auto target = listener.lock()) target->OnVideoAdLoaded(placement_id);
    });
}

void TestVideoAdNetwork::show(const std::string& placement_id,
                              std::weak_ptr<VideoShowListener> listener) {
    // Even with no delay the show goes through the backend, so the listener isn't called from
    // within show() itself.
    later(0, [placement_id, listener](TestVideoAdNetwork& self) {
        self.open(placement_id, listener);
    });
}

void TestVideoAdNetwork::open(const std::string& placement_id,
                              const std::weak_ptr<VideoShowListener>& listener) {
    auto fail = [&](VideoShowError error, const std::string& message) {
        if (auto target = listener.lock()) target->OnVideoShowFailure(placement_id, error, message);
    };
    if (!initialized_)
        return fail(VideoShowError::NotInitialized, "the test video network is not initialized");
    // The checks up to the card's leave the loaded set alone, so a placement whose show fails can
    // be shown again without a new load.
    if (!loaded(placement_id))
        return fail(VideoShowError::NotReady, "placement " + placement_id + " is not loaded");
    if (backend_->config().forces(TestAdFailure::VideoShow))
        return fail(VideoShowError::VideoPlayerError,
                    std::string("the test video failed to play") + kForced);
    // The card is shared with the other test network, so an ad from either one blocks this show.
    TestAdCard* card = backend_->card();
    if (!card || card->showing())
        return fail(VideoShowError::AlreadyShowing, "another ad is on screen");

    // Used up only now that nothing can refuse the show; the next show needs a new load.
    loaded_.erase(placement_id);
    bool rewarded = backend_->config().rewarded_placements.count(placement_id) > 0;
    TestAdShow show;
    show.kind = "Video: " + placement_id;
    // For other placements the time stays 0, which means no countdown on the card.
    if (rewarded) show.reward_after_s = backend_->config().reward_countdown_s;
    // The card outlives nothing it calls: each answer goes through this network while it lives.
    std::weak_ptr<TestVideoAdNetwork> weak = weak_from_this();
    // The card keeps these callbacks after open() returns, so they capture copies and weak
    // pointers, not references to the parameters.
    show.on_click = [weak, placement_id, listener] {
        if (auto self = weak.lock())
            self->later(0, [placement_id, listener](TestVideoAdNetwork&) {
                if (auto target = listener.lock()) target->OnVideoShowClick(placement_id);
            });
    };
    show.on_close = [weak, placement_id, listener, rewarded](bool earned) {
        // A rewarded placement closed with earned false is Skipped, and with earned true
        // Completed. One without a reward is Completed either way, as !rewarded is already true.
        auto state =
            !rewarded || earned ? VideoCompletionState::Completed : VideoCompletionState::Skipped;
        // The state is worked out at the close and carried along, so the queued answer doesn't
        // depend on what the card shows by then.
        if (auto self = weak.lock())
            self->later(0, [placement_id, listener, state](TestVideoAdNetwork&) {
                if (auto target = listener.lock()) target->OnVideoShowComplete(placement_id, state);
            });
    };
    card->present(std::move(show));
    // Told directly, since open() already runs as a delivered answer, and only after the card has
    // taken the ad. Click and completion are queued, so they reach the listener after this start.
    if (auto target = listener.lock()) target->OnVideoShowStart(placement_id);
}

}  // namespace platform
