// AnimatorStateInfo: a snapshot of the state an Animator is playing, for queries such as
// `animator.current_state().is_tag("PartsAni")`. A copy: it stays valid after the animator
// moves on or changes controller. Main thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;  // empty when the animator has no controller
    std::string tag;
    float length = 0;  // seconds of one play at speed 1
    bool loop = false;
    // Plays completed: 0.5 half-way through the first, 2.25 a quarter into the third (looping
    // states); a finished non-looping state reads 1 or more.
    double normalized_time = 0;

    bool is_name(std::string_view state) const { return !name.empty() && name == state; }
    bool is_tag(std::string_view wanted) const { return !name.empty() && tag == wanted; }
};

}  // namespace engine
