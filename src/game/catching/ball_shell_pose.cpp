/*
 * Turns the animator's current state and progress into an opening angle for the top shell and a
 * rocking angle for the whole ball.
 */
#include "game/catching/ball_shell_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/world.h"

namespace game {
namespace {

constexpr float kOpenDegrees = -70;
constexpr float kWobbleDegrees = 18;
constexpr float kPi = 3.14159265f;

}  // namespace

void BallShellPose::late_update() {
    auto* animator = object().get_component<engine::Animator>();
    if (!animator) return;
    auto state = animator->current_state();
    // Capped at 1 so that a state past its end holds its final pose.
    float progress = static_cast<float>(std::min(state.normalized_time, 1.0));
    float open = 0, rock = 0;
    if (state.is_name("Open")) {
        open = kOpenDegrees * progress;
    } else if (state.is_name("Burst")) {
        // Opens three times as fast as "Open": progress 0.2 gives -42 degrees, and from one third
        // on it stays at -70.
        open = kOpenDegrees * std::min(progress * 3, 1.0f);
    } else if (state.is_name("Wobble")) {
        // Three rocks that die down, then the ball lies still.
        rock = kWobbleDegrees * std::sin(progress * 6 * kPi) * (1 - progress);
    }
    if (auto* top = topShell.get()) top->transform().set_local_euler_angles({open, 0, 0});
    if (rocks) transform().set_local_euler_angles({0, 0, rock});
}

}  // namespace game
