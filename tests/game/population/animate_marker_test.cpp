// The supply-point spin: one turn in one second with the enter sound at its start, X and Z
// kept, exactly 0 at the end; a marker without a clip spins silently.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/routines.h"
#include "game/population/animate_marker.h"
#include "game/shell/sound_world.h"

namespace {

using game::AnimateMarker;

struct AnimateMarkerTest : sound_test::SoundWorld {
    AnimateMarkerTest() {
        marker.transform().set_euler_angles({10, 0, 5});
        world().step(1.0f / 60);  // spins start inside a running game, with a frame time
    }
    // Signed degrees from 0, so an angle just under 360 reads as just under 0.
    float y_angle() const { return engine::delta_angle(0, marker.transform().euler_angles().y); }
    std::size_t running() { return world().routines().running(spin); }

    engine::SceneObject& marker = world().create_object("marker");
    AnimateMarker& spin = marker.add_component<AnimateMarker>();
};

TEST_F(AnimateMarkerTest, OneTurnInASecondStartingWithTheEnterSound) {
    add_manager();
    spin.EnterClip = sound_test::silent_clip("ding", 0.3);
    spin.start_routine(spin.rotate(1));
    EXPECT_EQ(backend().size(), 1u);

    world().run_for(0.25);
    EXPECT_NEAR(y_angle(), 90, 0.5);
    world().run_for(0.25);
    EXPECT_NEAR(std::abs(y_angle()), 180, 0.5);
    EXPECT_NEAR(marker.transform().euler_angles().x, 10, 1e-3);
    EXPECT_NEAR(marker.transform().euler_angles().z, 5, 1e-3);
    EXPECT_EQ(running(), 1u);

    world().run_for(0.55);
    EXPECT_EQ(running(), 0u);
    EXPECT_NEAR(y_angle(), 0, 1e-3);
    EXPECT_NEAR(marker.transform().euler_angles().x, 10, 1e-3);
}

TEST_F(AnimateMarkerTest, WithoutAClipTheMarkerSpinsSilently) {
    add_manager();
    spin.start_routine(spin.rotate(1));
    EXPECT_EQ(backend().size(), 0u);
    world().run_for(0.5);
    EXPECT_NEAR(std::abs(y_angle()), 180, 0.5);
    world().run_for(0.6);
    EXPECT_NEAR(y_angle(), 0, 1e-3);
    EXPECT_FALSE(engine::Log::contains("AnimateMarker"));
}

TEST_F(AnimateMarkerTest, WithoutASoundManagerTheClipIsSkippedWithAWarning) {
    spin.EnterClip = sound_test::silent_clip("ding", 0.3);
    spin.start_routine(spin.rotate(1));
    EXPECT_TRUE(engine::Log::contains("no SoundManager to play the enter sound"));
    world().run_for(1.1);
    EXPECT_EQ(running(), 0u);
    EXPECT_NEAR(y_angle(), 0, 1e-3);
}

}  // namespace
