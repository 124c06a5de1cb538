// StateWorld: a fresh World for one store test, with an in-memory preferences store, a wall
// clock fixed at a chosen local time, a muted console and a store singleton that starts over.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/state/game_data_manager.h"

namespace state_test {

inline engine::DateTime local_date(int year, int month, int day, int hour = 12, int minute = 0,
                                   int second = 0) {
    engine::DateTime dt;
    dt.year = year;
    dt.month = month;
    dt.day = day;
    dt.hour = hour;
    dt.minute = minute;
    dt.second = second;
    return dt;
}

class StateWorld : public ::testing::Test {
  protected:
    StateWorld() {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        auto opened = engine::Preferences::open_in_memory();
        EXPECT_TRUE(opened.ok());
        prefs_ = std::shared_ptr<engine::Preferences>(std::move(opened.value()));
        world_ = std::make_unique<engine::World>();
        world_->set_preferences(prefs_);
        set_local_time(local_date(2024, 3, 7));
    }

    engine::World& world() { return *world_; }
    engine::Preferences& prefs() { return *prefs_; }
    game::GameDataManager& store() { return *game::GameDataManager::Instance(world()); }

    // Fixes the wall clock at `local` in a zone `offset` ahead of UTC; it then moves with
    // game time only.
    void set_local_time(const engine::DateTime& local,
                        std::chrono::seconds offset = std::chrono::hours(1)) {
        world_->set_clock(engine::ManualClock::at_local(local, offset));
    }

    std::shared_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace state_test
