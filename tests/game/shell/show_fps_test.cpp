// The frame-rate label: readings every half second, coloured by band, and a paused stretch
// that leaves the next reading a real number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/shell/show_fps.h"

namespace {

using engine::Color;
using game::ShowFPS;

// The label and the counter are created from `world`, so it has to be declared first. The
// constructor hands over the label before any frame runs.
struct FpsScene {
    FpsScene() { fps.FPSLabel = &label; }
    void run(double seconds, float frame_rate) {
        // Rounds to whole frames: 0.4 s at 9 frames a second is 3.6, so 4 frames or 0.44 s, still
        // short of the first reading.
        for (int i = 0; i < std::lround(seconds * frame_rate); ++i) world.step(1.0f / frame_rate);
    }

    engine::World world;
    engine::Text& label = world.create_object("label").add_component<engine::Text>();
    ShowFPS& fps = world.create_object("fps").add_component<ShowFPS>();
};

TEST(ShowFpsTest, SteadyRatesShowTheirBandAndKeepIt) {
    struct Case {
        float frame_rate;
        Color colour;
    };
    // 9 and 11 stand on either side of the change from red to yellow, 29 and 31 on either side of
    // yellow to green.
    const std::vector<Case> cases = {
        {5, ShowFPS::red},     {9, ShowFPS::red},    {11, ShowFPS::yellow}, {20, ShowFPS::yellow},
        {29, ShowFPS::yellow}, {31, ShowFPS::green}, {60, ShowFPS::green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame_rate);
        FpsScene scene;
        scene.run(0.4, c.frame_rate);
        EXPECT_EQ(scene.label.text, "");  // the first reading comes after half a second
        scene.run(3, c.frame_rate);
        EXPECT_NEAR(scene.fps.fps, c.frame_rate, 1e-3);
        EXPECT_EQ(scene.label.color, c.colour);
        EXPECT_EQ(scene.label.text, scene.fps.format);
        EXPECT_NEAR(std::stof(scene.label.text), c.frame_rate, 1e-3);
    }
}

TEST(ShowFpsTest, TheTextIsTheShortestFormOfTheReading) {
    FpsScene scene;
    scene.world.time().time_scale = 0.5f;  // game frames of 1/64 s at 32 real frames a second
    scene.run(2, 32);
    // Exact comparison works because 1/32 and 1/64 have exact binary forms. A rate taken from game
    // time alone would read 64 here.
    EXPECT_EQ(scene.fps.fps, 32);
    EXPECT_EQ(scene.label.text, "32");
    EXPECT_EQ(scene.label.color, ShowFPS::green);
}

TEST(ShowFpsTest, APausedStretchLeavesTheNextReadingFinite) {
    FpsScene scene;
    scene.run(1, 20);
    scene.world.time().time_scale = 0;
    // Forty frames of no game time, long enough to cover several half-second readings.
    scene.run(2, 20);
    scene.world.time().time_scale = 1;
    scene.run(1, 20);
    EXPECT_TRUE(std::isfinite(scene.fps.fps));
    EXPECT_NEAR(scene.fps.fps, 20, 1e-3);
    EXPECT_EQ(scene.label.color, ShowFPS::yellow);
}

}  // namespace
