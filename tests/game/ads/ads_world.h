// AdsWorld: a fresh World for one ads test: the store world of the state tests (in-memory
// preferences, fixed local time, muted console), a random source whose whole-number draws the
// test sets, the local test ad network with the test's configuration and, once `start` is
// called, the ads manager made as the app makes it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui/ui_service.h"
#include "game/ads/ads_setup.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/state/player_prefs_key.h"
#include "game/state/state_world.h"
#include "platform/ads/test_network/install_test_ad_network.h"
#include "platform/ads/test_network/test_ad_card.h"

namespace ads_test {

// Whole-number draws come from `ranges` (then `fallback`); fractions from the seeded source.
class ScriptedRandom : public engine::Random {
  public:
    std::deque<int> ranges;
    int fallback = 1;  // ShowPanelAds: anything but 0 skips the video
    int range(int min, int max_exclusive) override {
        if (ranges.empty()) return fallback;
        int next = ranges.front();
        ranges.pop_front();
        return next;
    }
    using engine::Random::range;
};

class AdsWorld : public state_test::StateWorld {
  protected:
    AdsWorld() {
        config_.latency_s = 0.5;
        use_scripted_random();
    }

    // A new World at local time `local` (same store), for tests that run several starts.
    void restart_at(const engine::DateTime& local) {
        world_ = std::make_unique<engine::World>();
        world().set_preferences(prefs_);
        engine::Log::clear_recent();
        set_local_time(local);
        use_scripted_random();
    }

    // Installs the test network with `config_` and makes the manager from `settings_`.
    game::MobileAdsManager& start() {
        platform::install_test_ad_network(world(), config_);
        return game::create_ads_manager(world(), settings_);
    }
    // Starts and lets both networks initialize and preload everything.
    game::MobileAdsManager& start_loaded() {
        auto& manager = start();
        world().run_for(2 * config_.latency_s + 0.1);
        return manager;
    }

    void step() { world().step(1.0f / 60); }
    platform::TestAdCard* card() { return world().find_object_of_type<platform::TestAdCard>(); }
    bool card_showing() { return card() && card()->showing(); }
    void close_card() {
        ASSERT_TRUE(card_showing());
        card()->Close();
    }
    engine::SceneObject& make_panel(const std::string& name) {
        auto& panel = world().create_object(name);
        panel.set_active(true);
        return panel;
    }

    void use_scripted_random() {
        auto scripted = std::make_unique<ScriptedRandom>();
        random_ = scripted.get();
        world().set_random(std::move(scripted));
    }

    ScriptedRandom* random_ = nullptr;
    platform::TestAdConfig config_;
    game::Settings settings_;
};

}  // namespace ads_test
