// Easing curves: exact ends, their shapes, and no jumps between the pieces of piecewise curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::evaluate;

// Evaluates the easing curves at their ends, at chosen points and in small steps. This list feeds
// the parameterised suite, which repeats the same end and jump checks for each curve in it, so a
// curve left out gets neither. The plain tests cover what differs between curves: known values,
// overshoot and symmetry.
const Ease kAll[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                     Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                     Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                     Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, EndsAreExactAndTheCurveHasNoJumps) {
    Ease ease = GetParam();
    EXPECT_EQ(evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(evaluate(ease, -0.5f), 0.0f);  // progress outside 0..1 is clamped
    EXPECT_EQ(evaluate(ease, 1.5f), 1.0f);
    float previous = 0;
    for (int i = 1; i <= 1000; ++i) {
        float v = evaluate(ease, i / 1000.0f);
        // Samples are 0.001 apart, so the limit leaves room for a slope of up to 50 while a larger
        // gap between two pieces still fails.
        ASSERT_LT(std::abs(v - previous), 0.05f) << "jump at t=" << i / 1000.0f;
        previous = v;
    }
}

// Names each case after its curve. GoogleTest needs these names to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::ValuesIn(kAll),
                         [](const auto& info) { return std::string(to_string(info.param)); });

TEST(Ease, KnownValuesMidWay) {
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBounce first touches 1 at
    // 1 / 2.75.
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-5f) << to_string(c.ease) << " at " << c.t;
    EXPECT_EQ(Ease::Default, Ease::OutQuad);
}

TEST(Ease, BackAndElasticCurvesLeaveTheUnitRange) {
    EXPECT_GT(evaluate(Ease::OutBack, 0.5f), 1.0f);  // the overshoot of a raised marker
    EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(evaluate(Ease::OutElastic, 0.15f), 1.0f);
    EXPECT_LT(evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(evaluate(Ease::InOutBack, 0.9f), 1.0f);
}

TEST(Ease, InOutCurvesArePointSymmetric) {
    // Values at t and 1 - t must add up to 1: InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7.
    for (Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack})
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(evaluate(ease, t) + evaluate(ease, 1 - t), 1.0f, 1e-5f) << to_string(ease);
}

}  // namespace
