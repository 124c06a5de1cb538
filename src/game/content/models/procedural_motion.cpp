/*
 * Each tick turns the animator's current state and its normalized time into a pose, then writes it
 * to the figure's transforms, with neck and tail moved only where they are set.
 */
#include "game/content/models/procedural_motion.h"

#include "game/content/models/motion_pose.h"

namespace game::models {

void ProceduralMotion::awake() {
    animator_ = object().get_component<engine::Animator>();
}

void ProceduralMotion::update() {
    engine::Animator* animator = animator_.get();
    // Without an animator or a pose object the transforms keep their last values.
    if (!animator || !pose) return;
    const engine::AnimatorStateInfo state = animator->current_state();
    const MotionPose p = motion_pose(state.name, state.normalized_time, style);
    engine::Transform& body = pose->transform();
    body.set_local_position(p.offset);
    body.set_local_euler_angles(p.euler);
    body.set_local_scale(p.scale);
    if (neck) neck->transform().set_local_euler_angles({p.neck_pitch, p.neck_yaw, 0});
    if (tail) tail->transform().set_local_euler_angles({0, p.tail_yaw, 0});
}

}  // namespace game::models
