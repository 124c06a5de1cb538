// MotionPose: the procedural animation of a figure as a pure function of the animator's state
// and its normalised time: idle breathing (the body swells and settles, the tail swings), the
// walk (a bob and a roll on each step), the head reaction (a shake and a nod), the belly
// reaction (a hop), the feet reactions (a lean to the other side and a stamp) and the two turns
// (a full turn left or right). Every reaction
// starts and ends in the rest pose, so switching states never jumps. Any thread.
#pragma once

#include <string_view>

#include "engine/math.h"
#include "game/content/models/figure_model.h"

namespace game::models {

struct MotionPose {
    engine::Vec3 offset{0, 0, 0};  // of the whole figure, metres
    engine::Vec3 euler{0, 0, 0};   // of the whole figure: pitch, yaw, roll in degrees
    engine::Vec3 scale{1, 1, 1};   // of the whole figure
    float neck_pitch = 0;          // degrees, the neck group about its pivot (+ nods down)
    float neck_yaw = 0;
    float tail_yaw = 0;  // degrees, the tail group about its pivot
};

// The pose in `state` at `normalized_time` (plays completed; looping states repeat). A state
// the motion does not know stands at rest.
MotionPose motion_pose(std::string_view state, double normalized_time, const MotionStyle& style);

}  // namespace game::models
