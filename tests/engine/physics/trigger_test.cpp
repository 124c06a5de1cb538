// Trigger enter/exit delivered in the Physics phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixtures.h"

namespace {

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

// Checks which overlapping colliders count as a trigger pair and when each side hears enter and
// exit. Each test builds a World of spheres and boxes, attaches loggers that append lines of the
// form listener:event:other, then moves, disables or destroys something. Changes show up in the
// log only after a step, so every expectation follows world.step or run_for.
constexpr float kFrame = 1.0f / 60;

// An avatar's collider walking into the reach volume of a dinosaur.
struct AvatarAndReach : ::testing::Test {
    Lines lines;  // outlives the world, whose shutdown may still notify
    World world;
    // The radii 0.5 and 3 make the pair overlap while the centres are less than 3.5 apart, so the
    // start at x = 10 is outside.
    SphereCollider& avatar = sphere(world, "avatar", {10, 0, 0}, 0.5f);
    SphereCollider& reach = sphere(world, "dino", {0, 0, 0}, 3, true);
    AvatarAndReach() {
        log_triggers(avatar, lines);
        log_triggers(reach, lines);
        world.step(kFrame);
    }
    Lines take() {  // sorted: both sides hear of a pair, in registration order
        // Emptying the log here makes each take() cover only the events since the previous one.
        Lines out = std::exchange(lines, {});
        std::sort(out.begin(), out.end());
        return out;
    }
    void walk_in() {
        avatar.transform().set_position({2, 0, 0});
        world.step(kFrame);
    }
};

// Both lists are written in sorted order, because they are compared whole with the sorted result
// of take().
const Lines kEnter{"avatar:enter:dino", "dino:enter:avatar"};
const Lines kExit{"avatar:exit:dino", "dino:exit:avatar"};

TEST_F(AvatarAndReach, EnterOnceWhileInsideThenExitOnLeaving) {
    EXPECT_TRUE(take().empty());
    walk_in();
    EXPECT_EQ(take(), kEnter);
    avatar.transform().set_position({1, 0, 0});
    world.run_for(1.0);
    EXPECT_TRUE(take().empty()) << "no repeats while the pair keeps overlapping";
    // Just past the 3.5 at which the spheres touch, so the pair ends.
    avatar.transform().set_position({3.6f, 0, 0});
    world.step(kFrame);
    EXPECT_EQ(take(), kExit);
    world.run_for(0.5);
    EXPECT_TRUE(take().empty());
    walk_in();
    EXPECT_EQ(take(), kEnter) << "coming back enters again";
}

TEST_F(AvatarAndReach, DisablingTheColliderExitsForEveryoneStillListening) {
    walk_in();
    // Drops the enter lines so that the next take() shows the exit alone.
    take();
    reach.set_enabled(false);
    world.step(kFrame);
    EXPECT_EQ(take(), kExit) << "the dinosaur's other components are still enabled";
    world.run_for(0.5);
    EXPECT_TRUE(take().empty());
    reach.set_enabled(true);
    world.step(kFrame);
    EXPECT_EQ(take(), kEnter);
}

TEST_F(AvatarAndReach, DeactivatedObjectHearsNothingTheOtherSideExits) {
    walk_in();
    take();
    avatar.object().set_active(false);
    world.step(kFrame);
    EXPECT_EQ(take(), Lines{"dino:exit:avatar"});
    // The avatar still stands at x = 2, inside the reach, so waking it begins the pair anew for
    // both sides.
    avatar.object().set_active(true);
    world.step(kFrame);
    EXPECT_EQ(take(), kEnter);
}

TEST_F(AvatarAndReach, DestroyedObjectExitsWithItsNameStillReadable) {
    walk_in();
    take();
    world.destroy(reach.object());
    world.step(kFrame);  // the destroy takes effect at the end of this frame
    world.step(kFrame);
    // The dinosaur's own listener went with its object, so only the avatar's line remains.
    EXPECT_EQ(take(), Lines{"avatar:exit:dino"});
    world.run_for(0.5);
    EXPECT_TRUE(take().empty());
}

TEST_F(AvatarAndReach, TurningIntoASolidEndsThePair) {
    walk_in();
    take();
    reach.set_is_trigger(false);
    world.step(kFrame);
    EXPECT_EQ(take(), kExit) << "two solids are not a trigger pair";
}

TEST(Triggers, SolidsAndCollidersOfOneObjectOrBodyMakeNoPairs) {
    Lines lines;
    World world;
    auto& a = sphere(world, "a", {0, 0, 0}, 1);
    auto& b = sphere(world, "b", {0.5f, 0, 0}, 1);
    log_triggers(a, lines);
    log_triggers(b, lines);
    // This box overlaps a's own sphere as well, yet only b may pair with it.
    auto& own_trigger = a.object().add_component<BoxCollider>();
    own_trigger.set_is_trigger(true);
    auto& body = world.create_object("body");
    body.add_component<Rigidbody>().is_kinematic = true;
    // Both parts sit at the same place under one Rigidbody, so they overlap, one being a trigger,
    // and still must not pair.
    auto& part = world.create_object("part", &body);
    part.add_component<SphereCollider>().set_is_trigger(true);
    auto& other_part = world.create_object("other part", &body);
    other_part.add_component<SphereCollider>();
    // Lifts the body's colliders 20 units away from a and b, which leaves their pair as the only
    // candidate.
    body.transform().set_position({0, 20, 0});
    world.run_for(0.2);
    // The log is compared unsorted, so the order of delivery is checked too.
    EXPECT_EQ(lines, (Lines{"b:enter:a", "a:enter:b"}))
        << "only a's own trigger box meets b, registered later";
    EXPECT_EQ(world.service<Physics>().touching_trigger_pairs(), 1u);
}

// Destroys what it meets, at once, from inside the handler.
struct Eater : Component {
    int eaten = 0;
    void on_trigger_enter(Collider& other) override {
        ++eaten;
        // The other crumbs' enter events from the same step may still be waiting when this object
        // goes.
        world().destroy_immediate(other.object());
    }
};

TEST(Triggers, HandlersMayDestroyCollidersOfPendingEvents) {
    Lines lines;
    World world;
    auto& mouth = sphere(world, "mouth", {0, 0, 0}, 2, true);
    auto& eater = mouth.object().add_component<Eater>();
    std::vector<SphereCollider*> crumbs;
    for (int i = 0; i < 4; ++i) {
        // At x = 10 a crumb is well beyond the 2.2 at which it would touch the mouth.
        crumbs.push_back(&sphere(world, "crumb" + std::to_string(i), {10, 0, 0}, 0.2f));
        log_triggers(*crumbs.back(), lines);
    }
    world.step(kFrame);
    // All four move in before a single step, so their enters fall due together. The pointers in
    // crumbs must not be followed after that step, since the eater destroys what they point to.
    for (auto* crumb : crumbs) crumb->transform().set_position({0.5f, 0, 0});
    world.step(kFrame);
    EXPECT_EQ(eater.eaten, 4);
    world.run_for(0.2);
    auto& physics = world.service<Physics>();
    // Only the mouth's own collider is left.
    EXPECT_EQ(physics.colliders().size(), 1u);
    EXPECT_EQ(physics.touching_trigger_pairs(), 0u);
}

TEST(Triggers, FastBallCrossingAThinTriggerWithinOneFrameEntersAndExits) {
    Lines lines;
    World world;
    auto& ball = sphere(world, "ball", {0, 1, 0}, 0.1f);
    ball.object().add_component<Rigidbody>().velocity = {0, -20, 0};
    log_triggers(ball, lines);
    box(world, "CatchLand", {0, 0, 0}, {10, 0.5f, 10}, true);
    // Leaving gravity aside, the ball's height goes 1, 0.6, 0.2, -0.2, -0.6, -1, and it touches
    // the box only within about 0.35 of zero.
    world.step(0.1f);  // five fixed steps of 0.4 m: inside after the second and third only
    EXPECT_EQ(lines, (Lines{"ball:enter:CatchLand", "ball:exit:CatchLand"}));
}

}  // namespace
