// The per-frame invariant watch: a count driven below zero is an error line naming the rule
// and the frame (once), every frame after it counts, and a sound run checks every frame
// without a break.
#include <gtest/gtest.h>

#include "../state/state_world.h"
#include "engine/log.h"
#include "game/shell/invariant_watch.h"

namespace {

using WatchTest = state_test::StateWorld;

TEST_F(WatchTest, ANegativeCountBreaksTheHoldingsRuleOnceInTheLogAndEveryFrameInTheCount) {
    game::InvariantWatch& watch = game::watch_invariants(world());
    EXPECT_EQ(&game::watch_invariants(world()), &watch);  // one watch, hooked once
    world().run_for(0.5);
    EXPECT_EQ(watch.frames_checked(), 30);
    EXPECT_EQ(watch.breaks(), 0);

    store().set_User_coin(-20);  // a purchase that took its price twice
    world().run_for(0.5);
    EXPECT_EQ(watch.frames_checked(), 60);
    EXPECT_EQ(watch.breaks(), 30);
    EXPECT_TRUE(engine::Log::contains("Invariant holdings broken at frame 31: coins at -20"));
    int lines = 0;
    for (const auto& line : engine::Log::recent())
        lines += line.message.find("Invariant holdings") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
