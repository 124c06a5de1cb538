/*
 * Queues answers by due time and runs the due ones from a per-frame hook, and also decides fills
 * and builds the shared card lazily.
 */
#include "platform/ads/test_network/test_ad_backend.h"

#include <algorithm>

#include "engine/world.h"
#include "platform/ads/test_network/test_ad_card.h"

namespace platform {

TestAdBackend::TestAdBackend(engine::World& world, TestAdConfig config)
    : world_(world), config_(std::move(config)) {
    config_.fill_rate = std::clamp(config_.fill_rate, 0.0, 1.0);
    config_.latency_s = std::max(config_.latency_s, 0.0);
    hook_ = world_.add_phase_hook(engine::FramePhase::Tweens, [this] { deliver_due(); });
}

TestAdBackend::~TestAdBackend() {
    // The hook captures this object, so it must not outlive it.
    world_.remove_phase_hook(hook_);
}

void TestAdBackend::after(double seconds, std::function<void()> answer) {
    double due = world_.time().unscaled_time + std::max(seconds, 0.0);
    // The running order number makes every key unique, so two answers due at the same time are
    // both kept.
    queue_.emplace(std::make_pair(due, next_order_++), std::move(answer));
}

void TestAdBackend::deliver_due() {
    const double now = world_.time().unscaled_time;
    const std::uint64_t queued_before = next_order_;
    // One at a time: an answer may queue more (a close asks for the next ad) or clear nothing.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->first.first > now) break;
        // Holds back answers queued during this delivery: if next_order_ was 5 at the start, a new
        // answer numbered 5 waits even if already due.
        if (it->first.second >= queued_before) {
            ++it;
            continue;
        }
        // Taken out and erased before the call, since the answer may change the queue; the scan
        // then restarts from the front.
        auto answer = std::move(it->second);
        queue_.erase(it);
        answer();
        it = queue_.begin();
    }
}

bool TestAdBackend::fills() {
    if (config_.fill_rate >= 1) return true;
    if (config_.fill_rate <= 0) return false;
    return world_.random().value() < config_.fill_rate;
}

TestAdCard* TestAdBackend::card() {
    if (!card_built_) {
        // Set once and never reset, so a card that has been torn down is not built again.
        card_built_ = true;
        card_ = engine::Ref<TestAdCard>(&TestAdCard::create(world_));
    }
    return card_.get();
}

bool TestAdBackend::card_showing() {
    // Asking this also builds the card if it does not exist yet.
    auto* shown = card();
    return shown && shown->showing();
}

}  // namespace platform
