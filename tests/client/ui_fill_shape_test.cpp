// The visible part of filled images: strips from each side, and radial fans that start at a
// quarter turn and sweep either way, on a rectangle that is not square.
#include <gtest/gtest.h>

#include <cmath>

#include "client/ui_fill_shape.h"

namespace {

using engine::FillMethod;
using engine::Rect;
using engine::Vec2;

const Rect kBox{10, 20, 200, 100};

float fan_area(const std::vector<Vec2>& fan) {
    float area = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

Vec2 fan_centroid(const std::vector<Vec2>& fan) {
    Vec2 sum{0, 0};
    float total = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        float w = std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        sum += w * (fan[0] + fan[i] + fan[i + 1]) / 3.0f;
        total += w;
    }
    return sum / total;
}

TEST(LinearFill, StripsFromEachSide) {
    struct Case {
        FillMethod method;
        int origin;
        Rect want;
    } cases[] = {
        {FillMethod::Horizontal, 0, {10, 20, 50, 100}},
        {FillMethod::Horizontal, 1, {160, 20, 50, 100}},
        {FillMethod::Vertical, 0, {10, 20, 200, 25}},
        {FillMethod::Vertical, 1, {10, 95, 200, 25}},
    };
    for (const auto& c : cases) {
        Rect r = client::linear_fill_rect(kBox, c.method, c.origin, 0.25f);
        EXPECT_FLOAT_EQ(r.x, c.want.x) << c.origin;
        EXPECT_FLOAT_EQ(r.y, c.want.y) << c.origin;
        EXPECT_FLOAT_EQ(r.width, c.want.width) << c.origin;
        EXPECT_FLOAT_EQ(r.height, c.want.height) << c.origin;
    }
    EXPECT_FLOAT_EQ(client::linear_fill_rect(kBox, FillMethod::Horizontal, 0, 3).width, 200);
}

TEST(RadialFill, QuarterTurnsCoverTheRightQuarterOfTheBox) {
    const float quarter = kBox.width * kBox.height / 4;
    const Vec2 centre{110, 70};
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vec2 towards;  // where the covered part lies from the centre
    } cases[] = {
        {0, true, 0.25f, quarter, {1, 1}},        // from the top, clockwise: top right
        {0, false, 0.25f, quarter, {-1, 1}},      // counter-clockwise: top left
        {1, true, 0.25f, quarter, {1, -1}},       // from the right: bottom right
        {2, true, 0.5f, 2 * quarter, {-1, 0}},    // from the bottom, half: the left half
        {3, false, 0.75f, 3 * quarter, {1, -1}},  // all but the top left
        {0, true, 1.0f, 4 * quarter, {0, 0}},
    };
    for (const auto& c : cases) {
        auto fan = client::radial_fill_fan(kBox, c.origin, c.clockwise, c.amount);
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(fan_area(fan), c.area, 1e-2) << c.origin << " " << c.amount;
        for (const Vec2& p : fan) {
            EXPECT_TRUE(kBox.contains(p.x, p.y)) << p.x << "," << p.y;
        }
        Vec2 d = fan_centroid(fan) - centre;
        if (c.towards.x != 0) {
            EXPECT_GT(d.x * c.towards.x, 0) << c.origin << " " << c.amount;
        }
        if (c.towards.y != 0) {
            EXPECT_GT(d.y * c.towards.y, 0) << c.origin << " " << c.amount;
        }
    }
}

TEST(RadialFill, NothingForAnEmptyFill) {
    EXPECT_EQ(client::radial_fill_fan(kBox, 0, true, 0).size(), 1u);
}

}  // namespace
