/*
 * Turns the linear progress of a tween into eased progress and names the curves. evaluate()
 * settles NaN and anything outside 0..1 before it picks a formula, so the formulas see only 0 < t
 * < 1. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math.h"

namespace engine {

namespace {

// Four parabolas of the same steepness, each moved to its own low point. Since n = d * d, the
// first reaches 1 at t = 1/d, and the others also start and end at 1, with low points of 0.75,
// 0.9375 and 0.984375 between, so the pieces join without a jump.
float out_bounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float evaluate(Ease ease, float t) {
    // The ends are fixed here, so no curve's rounding can move a tween's first or last value.
    if (!(t > 0)) return 0;  // also catches NaN
    // OutElastic needs this: at t = 1 its formula gives about 1.0005, not 1.
    if (t >= 1) return 1;
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    // One more than c1, so that InBack ends on c3 - c1 = 1 and OutBack starts from 1 - c3 + c1 =
    // 0.
    constexpr float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first and both meet at 0.5: t = 0.25 gives 0.125, t =
            // 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        // Each half runs on its own u, 0..1 and then -1..0; at t = 0.5 both give 0.5 whatever c2
        // is.
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((c2 + 1) * u - c2) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
        }
        case Ease::OutBounce:
            return out_bounce(t);
        case Ease::OutElastic: {
            // One swing takes 0.3 of the progress. The shift by 0.75 puts the sine at -1 for t =
            // 0, so the curve starts from 0.
            constexpr float c4 = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        }
    }
    // Reached only by a value that is no enumerator, which then runs linearly.
    return t;
}

// The views point at string literals and stay valid for the whole program. Ease::Default has the
// value of OutQuad and so prints as "OutQuad".
std::string_view to_string(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::OutElastic:
            return "OutElastic";
    }
    return "?";
}

}  // namespace engine
