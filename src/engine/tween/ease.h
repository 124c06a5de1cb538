// Ease: the easing curves of the tweens. `evaluate` maps the linear progress of a tween (0..1)
// to its eased progress; every curve gives exactly 0 at 0 and exactly 1 at 1, and the back and
// elastic curves leave 0..1 in between. Pure functions, any thread.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,  // overshoots by about 10 % and settles
    InOutBack,
    OutBounce,
    OutElastic,
    Default = OutQuad,  // what a tween uses unless told otherwise
};

inline constexpr float kBackOvershoot = 1.70158f;  // the classic back-curve constant

float evaluate(Ease ease, float progress);  // progress is clamped to 0..1
std::string_view to_string(Ease ease);

}  // namespace engine
