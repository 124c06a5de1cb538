// The figures' motion: each animator state has its own visible movement that starts and ends at
// rest, touches drive the states through the game's parameter names, and a stopped animator
// leaves the figure standing still.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "game/content/models/motion_pose.h"
#include "model_world.h"

namespace {

using game::models::motion_pose;
using game::models::MotionPose;
using game::models::MotionStyle;

// Tests the motion first as a plain function from state name, time and style to a pose, then as
// the animator plays it on a made figure. The figure tests set animator parameters through touch,
// let the world run, and read the result from the transforms of the Pose and Neck objects. Yaw is
// folded by whole turns before it is compared, so a figure that has spun through 360 degrees
// counts as facing forwards again.
float yaw_of(const MotionPose& p) {
    return std::remainder(p.euler.y, 360.0f);
}

// Scale rests at 1 and everything else at 0. Only the yaw is folded, so a pitch or roll of 360
// degrees would not count as rest.
bool at_rest(const MotionPose& p) {
    return glm::length(p.offset) < 1e-4f && std::abs(p.euler.x) < 1e-3f &&
           std::abs(yaw_of(p)) < 1e-3f && std::abs(p.euler.z) < 1e-3f &&
           glm::length(p.scale - engine::Vec3(1)) < 1e-4f && std::abs(p.neck_pitch) < 1e-3f &&
           std::abs(p.neck_yaw) < 1e-3f && std::abs(p.tail_yaw) < 1e-3f;
}

TEST(MotionPose, EachReactionMovesItsOwnWayAndEndsAtRest) {
    const MotionStyle style;
    struct Case {
        const char* state;
        // Counted in lengths of the state: 0 is its start and 1 its end, whatever it lasts in
        // seconds.
        double t;  // a moment in the middle of it
        bool (*moved)(const MotionPose&);
    };
    // The two turns can be told apart at their half-way point because remainder leaves exactly 180
    // as 180 and -180 as -180. A yaw slightly over 180 would fold to nearly -180 and fail.
    const Case cases[] = {
        {"touchHead", 0.3,
         [](const MotionPose& p) { return std::abs(p.neck_yaw) > 5 && p.neck_pitch > 5; }},
        {"touchBelly", 0.5, [](const MotionPose& p) { return p.offset.y > 0.25f; }},
        {"touchFeet1", 0.5,
         [](const MotionPose& p) { return p.euler.z < -5; }},  // the left (-x) side rises
        {"touchFeet2", 0.5, [](const MotionPose& p) { return p.euler.z > 5; }},
        {"turnLeft", 0.5, [](const MotionPose& p) { return std::abs(yaw_of(p) + 180) < 1e-3f; }},
        {"turnRight", 0.5, [](const MotionPose& p) { return std::abs(yaw_of(p) - 180) < 1e-3f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(at_rest(motion_pose(c.state, 0, style)));
        EXPECT_TRUE(c.moved(motion_pose(c.state, c.t, style)));
        EXPECT_TRUE(at_rest(motion_pose(c.state, 1, style)));
        EXPECT_TRUE(at_rest(motion_pose(c.state, 3.5, style)));  // a finished reaction rests
    }
    EXPECT_TRUE(at_rest(motion_pose("Roar", 0.5, style)));  // unknown states stand still
}

TEST(MotionPose, IdleBreathesInAndOutOncePerLoop) {
    const MotionStyle style;
    // A quarter of the loop is the fullest breath and three quarters the emptiest, with the tail
    // swung to opposite sides.
    const MotionPose in = motion_pose("Idle", 0.25, style), out = motion_pose("Idle", 0.75, style);
    EXPECT_NEAR(in.scale.y, 1 + style.breath, 1e-5f);
    EXPECT_NEAR(out.scale.y, 1 - style.breath, 1e-5f);
    EXPECT_GT(in.tail_yaw, 0);
    EXPECT_LT(out.tail_yaw, 0);
    // Seven whole loops and a quarter give the same pose as 0.25, whereas a reaction at 3.5 has
    // finished and rests.
    EXPECT_NEAR(motion_pose("Idle", 7.25, style).scale.y, in.scale.y, 1e-4f);
}

class FigureMotion : public models_test::ModelWorld {
  protected:
    // The lookups are done here and not in a constructor because ASSERT needs a function returning
    // void, and a fatal failure in SetUp keeps the test body from running on null pointers.
    void SetUp() override {
        root = make("Animals/Animal_2");
        ASSERT_NE(root, nullptr);
        animator = root->get_component<engine::Animator>();
        pose = root->find_descendant("Pose");
        neck = root->find_descendant("Neck");
        ASSERT_TRUE(animator && pose && neck);
    }
    // Both parameters are set between frames, so the step that sees the trigger also sees the new
    // type.
    void touch(int type) {
        animator->set_integer("TouchType", type);
        animator->set_trigger("EnterTouch");
    }
    float pose_yaw() const {
        // Folded into -180 to 180, so a left turn reads as negative whichever multiple of 360 the
        // stored angle carries.
        return std::remainder(pose->transform().local_euler_angles().y, 360.0f);
    }

    engine::SceneObject* root = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* pose = nullptr;
    engine::SceneObject* neck = nullptr;
};

TEST_F(FigureMotion, TouchesPlayTheirStatesOnTheFigureAndItReturnsToIdle) {
    world.run_for(0.5);
    const engine::Vec3 breathing = pose->transform().local_scale();
    EXPECT_GT(breathing.y, 1.001f);  // idle breath, a sixth of the way into the loop
    EXPECT_NEAR(pose_yaw(), 0, 1e-3f);

    touch(6);
    world.run_for(0.35);
    EXPECT_TRUE(animator->current_state().is_name("turnRight"));
    EXPECT_GT(pose_yaw(), 20);  // turning right: a positive yaw
    EXPECT_LT(pose_yaw(), 90);

    // A new type during a reaction switches to it without the trigger.
    animator->set_integer("TouchType", 1);
    world.run_for(0.35);
    EXPECT_TRUE(animator->current_state().is_name("touchHead"));
    EXPECT_GT(std::remainder(neck->transform().local_euler_angles().x, 360.0f), 5);  // nodding

    world.run_for(1.5);
    EXPECT_TRUE(animator->current_state().is_name("Idle"));
    // The turn was cut off part-way by the nod, so a yaw of 0 shows that none of it was left on
    // the pose.
    EXPECT_NEAR(pose_yaw(), 0, 1e-3f);
}

TEST_F(FigureMotion, AStoppedAnimatorFreezesTheFigureWhereItIs) {
    touch(2);
    world.run_for(0.5);  // mid-hop
    animator->set_speed(0);
    // One frame passes at speed 0 before the position is read, so that the value held is the
    // stopped one.
    world.step(1.0f / 60);
    const engine::Vec3 held = pose->transform().local_position();
    // Proves the hop was caught in the air; otherwise the comparison below would pass for a figure
    // simply standing on the ground.
    EXPECT_GT(held.y, 0.05f);
    world.run_for(2);
    // Compared exactly, with no tolerance, so even a tiny drift over the two seconds fails.
    EXPECT_EQ(pose->transform().local_position(), held);
    EXPECT_TRUE(animator->current_state().is_name("touchBelly"));

    // The same hop goes on from where it stopped and has time to end, which brings back Idle and
    // the ground position.
    animator->set_speed(1);
    world.run_for(2);
    EXPECT_TRUE(animator->current_state().is_name("Idle"));
    EXPECT_NEAR(pose->transform().local_position().y, 0, 1e-5f);
}

}  // namespace
