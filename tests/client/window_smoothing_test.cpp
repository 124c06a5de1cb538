// The window's smoothing: what each setting draws with, and when "auto" gives multisampling up.
#include <gtest/gtest.h>

#include "client/window_smoothing.h"

namespace client {
namespace {

// Feeds `frames` frames of `ms` each; answers whether any of them changed the smoothing.
bool feed(WindowSmoothing& s, int frames, double ms) {
    bool changed = false;
    for (int i = 0; i < frames; ++i) changed |= s.frame_took(ms);
    return changed;
}

TEST(WindowSmoothing, AutoDropsMultisamplingOnlyForASettledStretchOfLongFrames) {
    WindowSmoothing s;
    EXPECT_EQ(s.samples(), WindowSmoothing::kMultisamples);
    // Slow opening frames (the window's objects being made) do not count.
    EXPECT_FALSE(feed(s, WindowSmoothing::kSettleFrames, 200));
    EXPECT_FALSE(feed(s, WindowSmoothing::kWindowFrames, 12));
    // A few long frames in a quick stretch are not enough: the median decides.
    EXPECT_FALSE(feed(s, WindowSmoothing::kWindowFrames / 2 - 1, 80));
    EXPECT_FALSE(feed(s, WindowSmoothing::kWindowFrames / 2 + 1, 12));
    EXPECT_EQ(s.samples(), WindowSmoothing::kMultisamples);
    EXPECT_TRUE(feed(s, WindowSmoothing::kWindowFrames, 40));
    EXPECT_EQ(s.samples(), 0);
    EXPECT_FALSE(feed(s, 3 * WindowSmoothing::kWindowFrames, 2)) << "it does not flap back";
}

TEST(WindowSmoothing, FixedSettingsKeepTheirSamplesAndNamesParse) {
    WindowSmoothing always(SmoothingMode::Multisample), never(SmoothingMode::None);
    EXPECT_FALSE(feed(always, 200, 90));
    EXPECT_EQ(always.samples(), WindowSmoothing::kMultisamples);
    EXPECT_EQ(never.samples(), 0);
    EXPECT_EQ(parse_smoothing_mode("auto"), SmoothingMode::Auto);
    EXPECT_EQ(parse_smoothing_mode("multisample"), SmoothingMode::Multisample);
    EXPECT_EQ(parse_smoothing_mode("none"), SmoothingMode::None);
    EXPECT_EQ(parse_smoothing_mode("4x"), std::nullopt);
}

}  // namespace
}  // namespace client
