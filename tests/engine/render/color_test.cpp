// Colours: near-equality after arithmetic, byte conversion and blending.
#include <gtest/gtest.h>

#include "engine/render/color.h"

namespace {

using engine::Color;

TEST(Color, EqualWithinFloatNoiseConvertsToBytesAndBlendsClamped) {
    const Color yellow{1, 235 / 255.0f, 4 / 255.0f, 1};
    EXPECT_EQ(yellow, Color(1, 0.92156863f, 0.015686275f, 1));
    // Off by about 0.00013 in green, which already counts as a different colour.
    EXPECT_FALSE(yellow == Color(1, 0.9216f + 1e-4f, 0.015686275f, 1));
    EXPECT_EQ(Color::from_vec4(yellow.to_vec4()), yellow);

    EXPECT_EQ(yellow.to_rgba8(), (engine::Rgba8{255, 235, 4, 255}));
    // Channels are clamped before conversion, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color(-0.5f, 2, 0.5f, 0).to_rgba8(), (engine::Rgba8{0, 255, 128, 0}));

    EXPECT_EQ(lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    // A factor of 3 is clamped to 1 and stops at the end colour.
    EXPECT_EQ(lerp(Color::black(), Color::red(), 3), Color::red());
}

}  // namespace
