// The window's smoothing: what each setting draws with, and how "auto" steps between
// multisampling, the edge pass and none as the frames' times (fed here, no clock) allow.
#include <gtest/gtest.h>

#include "client/window_smoothing.h"

namespace client {
namespace {

using W = WindowSmoothing;

// Feeds `stretches` judged stretches of frames of `ms` each; answers how many of them changed
// the smoothing.
int feed(WindowSmoothing& s, int stretches, double ms) {
    int changes = 0;
    for (int i = 0; i < stretches * W::kWindowFrames; ++i) changes += s.frame_took(ms);
    return changes;
}

WindowSmoothing settled() {
    WindowSmoothing s;
    for (int i = 0; i < W::kSettleFrames; ++i) EXPECT_FALSE(s.frame_took(200));
    return s;
}

TEST(WindowSmoothing, AutoStepsDownOneSmoothingPerStretchOfLongFrames) {
    WindowSmoothing s = settled();  // slow opening frames (the window's objects) do not count
    EXPECT_EQ(s.smoothing(), Smoothing::Multisample);
    // A few long frames in a quick stretch are not enough: the median decides.
    for (int i = 0; i < W::kWindowFrames / 2 - 1; ++i) EXPECT_FALSE(s.frame_took(80));
    for (int i = 0; i < W::kWindowFrames / 2 + 1; ++i) EXPECT_FALSE(s.frame_took(12));
    EXPECT_EQ(s.smoothing(), Smoothing::Multisample);
    EXPECT_EQ(feed(s, 1, 40), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::Edge);
    EXPECT_DOUBLE_EQ(s.last_median_ms(), 40);
    EXPECT_EQ(feed(s, 1, 40), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::None);
    EXPECT_EQ(feed(s, 5, 90), 0) << "nothing below none";
}

TEST(WindowSmoothing, AutoStepsUpOnlyAfterALongRunWithRoomAndWaitsLongerAfterAFailedTry) {
    WindowSmoothing s = settled();
    feed(s, 2, 40);
    ASSERT_EQ(s.smoothing(), Smoothing::None);
    // Frames between the room and the budget hold the smoothing where it is, however long.
    EXPECT_EQ(feed(s, 10 * W::kRoomStretches, 15), 0);
    // A stretch without room breaks the run of roomy ones.
    EXPECT_EQ(feed(s, W::kRoomStretches - 1, 5), 0);
    EXPECT_EQ(feed(s, 1, 15), 0);
    EXPECT_EQ(feed(s, W::kRoomStretches - 1, 5), 0);
    EXPECT_EQ(feed(s, 1, 5), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::Edge);
    // The try does not last: back down at once, and the next try waits twice as long.
    EXPECT_EQ(feed(s, 1, 30), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::None);
    EXPECT_EQ(feed(s, 2 * W::kRoomStretches - 1, 5), 0);
    EXPECT_EQ(feed(s, 1, 5), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::Edge);
    // A try that lasts keeps the wait; the way to multisampling is the same.
    EXPECT_EQ(feed(s, 2 * W::kRoomStretches - 1, 5), 0);
    EXPECT_EQ(feed(s, 1, 5), 1);
    EXPECT_EQ(s.smoothing(), Smoothing::Multisample);
    EXPECT_EQ(feed(s, 10 * W::kRoomStretches, 5), 0) << "nothing above multisampling";
}

TEST(WindowSmoothing, FlappingFramesBackOffToTheLongestWait) {
    WindowSmoothing s = settled();
    feed(s, 2, 40);
    // Each try fails at once; the waits grow 1, 2, 4, 8, 8 times the run of roomy stretches.
    for (int wait : {1, 2, 4, 8, 8}) {
        EXPECT_EQ(feed(s, wait * W::kRoomStretches - 1, 5), 0) << wait;
        EXPECT_EQ(feed(s, 1, 5), 1) << wait;
        EXPECT_EQ(feed(s, 1, 30), 1) << wait;
        EXPECT_EQ(s.smoothing(), Smoothing::None);
    }
}

TEST(WindowSmoothing, FixedSettingsKeepTheirSmoothingAndNamesParse) {
    for (auto [mode, smoothing] : {std::pair{SmoothingMode::Multisample, Smoothing::Multisample},
                                   {SmoothingMode::Edge, Smoothing::Edge},
                                   {SmoothingMode::None, Smoothing::None}}) {
        WindowSmoothing fixed(mode);
        EXPECT_EQ(feed(fixed, 10, 90) + feed(fixed, 50, 2), 0);
        EXPECT_EQ(fixed.smoothing(), smoothing);
    }
    EXPECT_EQ(parse_smoothing_mode("auto"), SmoothingMode::Auto);
    EXPECT_EQ(parse_smoothing_mode("multisample"), SmoothingMode::Multisample);
    EXPECT_EQ(parse_smoothing_mode("edge"), SmoothingMode::Edge);
    EXPECT_EQ(parse_smoothing_mode("none"), SmoothingMode::None);
    EXPECT_EQ(parse_smoothing_mode("4x"), std::nullopt);
}

}  // namespace
}  // namespace client
