#include "game/content/models/motion_pose.h"

#include <algorithm>
#include <cmath>

#include "game/content/models/touch_reactions.h"

namespace game::models {

namespace {

constexpr float kTwoPi = 2 * engine::kPi;
constexpr float kLeanDegrees = 10;
constexpr float kSquash = 0.1f;  // share the body flattens before and after the hop

float smoothstep(float t) {
    return t * t * (3 - 2 * t);
}

MotionPose idle(float phase, const MotionStyle& style) {
    MotionPose pose;
    const float breath = std::sin(kTwoPi * phase);
    pose.scale = {1 + style.breath * 0.6f * breath, 1 + style.breath * breath,
                  1 + style.breath * 0.6f * breath};
    pose.tail_yaw = style.wag_degrees * std::sin(kTwoPi * phase);
    pose.neck_pitch = style.nod_degrees * 0.1f * std::sin(kTwoPi * phase + 1);
    return pose;
}

MotionPose hop(float t, const MotionStyle& style) {
    MotionPose pose;
    // Crouch, jump, land, settle: squashed at 0.1 and 0.9, highest at 0.5.
    if (t < 0.2f || t > 0.8f) {
        const float squash = kSquash * std::sin(engine::kPi * (t < 0.2f ? t : t - 0.8f) / 0.2f);
        pose.scale = {1 + squash * 0.5f, 1 - squash, 1 + squash * 0.5f};
    } else {
        pose.offset.y = style.hop_height * std::sin(engine::kPi * (t - 0.2f) / 0.6f);
    }
    pose.tail_yaw = style.wag_degrees * 2 * std::sin(2 * kTwoPi * t);
    return pose;
}

// The touched foot's side rises: the figure leans onto the other foot, then stamps.
MotionPose lean(float t, float side, const MotionStyle& style) {
    MotionPose pose;
    const float envelope = std::sin(engine::kPi * t);
    pose.euler.z = side * kLeanDegrees * envelope;
    pose.offset.y = style.hop_height * 0.2f * envelope;
    return pose;
}

// Two steps a loop: the body bobs up on each step and rolls onto the stepping side.
MotionPose walk(float phase, const MotionStyle& style) {
    MotionPose pose;
    pose.offset.y = style.hop_height * 0.12f * std::abs(std::sin(kTwoPi * phase));
    pose.euler.z = 4 * std::sin(kTwoPi * phase);
    pose.euler.x = 5;  // leaning into the walk
    pose.neck_pitch = style.nod_degrees * 0.15f * std::sin(2 * kTwoPi * phase);
    pose.tail_yaw = style.wag_degrees * std::sin(kTwoPi * phase);
    return pose;
}

}  // namespace

MotionPose motion_pose(std::string_view state, double normalized_time, const MotionStyle& style) {
    if (state == kIdleState || state == kWalkState) {
        const double t = std::max(normalized_time, 0.0);
        const float phase = float(t - std::floor(t));
        return state == kIdleState ? idle(phase, style) : walk(phase, style);
    }
    const float t = std::clamp(float(normalized_time), 0.0f, 1.0f);
    const float envelope = std::sin(engine::kPi * t);
    MotionPose pose;
    if (state == kReactionStates[0]) {  // head: a shake, then a nod
        pose.neck_yaw = style.nod_degrees * 1.3f * std::sin(2 * kTwoPi * t) * envelope;
        pose.neck_pitch = style.nod_degrees * envelope;
    } else if (state == kReactionStates[1]) {
        pose = hop(t, style);
    } else if (state == kReactionStates[2]) {  // left feet (-x) rise: roll towards +x
        pose = lean(t, -1, style);
    } else if (state == kReactionStates[3]) {
        pose = lean(t, 1, style);
    } else if (state == kReactionStates[4]) {  // a turn to the left is a negative yaw
        pose.euler.y = -360 * smoothstep(t);
    } else if (state == kReactionStates[5]) {
        pose.euler.y = 360 * smoothstep(t);
    }
    return pose;
}

}  // namespace game::models
