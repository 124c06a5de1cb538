// TestAdBackend: what the two halves of the local test ad network share: the World they run in,
// their configuration, the fill draw, the one full-screen card, and the delivery of every answer
// they give. Answers are queued with a due time in the World's unscaled game time and delivered
// in the frame's tween phase (after the ticks), in due order, ties in the order they were queued;
// an answer queued during a delivery waits for the next frame. So a test ad never answers inside
// the call that asked, and never by the machine's clock. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/ref.h"
#include "platform/ads/test_network/test_ad_config.h"

namespace engine {
class World;
}

namespace platform {

class TestAdCard;

class TestAdBackend {
  public:
    TestAdBackend(engine::World& world, TestAdConfig config);
    ~TestAdBackend();
    TestAdBackend(const TestAdBackend&) = delete;
    TestAdBackend& operator=(const TestAdBackend&) = delete;

    engine::World& world() const { return world_; }
    const TestAdConfig& config() const { return config_; }

    void after(double seconds, std::function<void()> answer);
    void after_latency(std::function<void()> answer) {
        after(config_.latency_s, std::move(answer));
    }
    void soon(std::function<void()> answer) { after(0, std::move(answer)); }

    // Whether one load fills, by the fill rate (the World's random source is drawn only for a
    // rate strictly between 0 and 1).
    bool fills();

    // The full-screen card, built (hidden, surviving scene loads) on first use. Null once the
    // World has torn it down.
    TestAdCard* card();
    bool card_showing();

  private:
    void deliver_due();

    engine::World& world_;
    TestAdConfig config_;
    int hook_ = 0;
    std::uint64_t next_order_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> queue_;  // (due, order)
    engine::Ref<TestAdCard> card_;
    bool card_built_ = false;
};

}  // namespace platform
