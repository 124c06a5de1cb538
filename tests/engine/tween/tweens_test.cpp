// Tweens: timing on fixed steps, loops, relative values, kills, vanished targets, rotations and
// getter/setter values.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::Ease;
using engine::Loop;
using engine::Quat;
using engine::RotateMode;
using engine::SceneObject;
using engine::TweenHandle;
using engine::Tweens;
using engine::TweenTarget;
using engine::Vec3;
using engine::Vec4;
using engine::World;

// Drives the tween service through a World and checks end values, completion counts and lifetimes.
// A test takes Tweens from its own World, starts tweens with chained calls, then advances the
// world with step or run_for, which moves the values; kill with true also writes an end value,
// without a step. Values on the way are compared within a tolerance, while most end values must
// match exactly. Callbacks capture locals by reference, so those locals must live as long as the
// tween can run. Rotations are compared by the angle between them, not by their components.
float degrees_between(const Quat& a, const Quat& b) {
    return engine::angle_between(a, b);
}

// Runs the same half second with three step sizes, because the end must not depend on how the
// steps divide it.
TEST(Tweens, MoveEndsExactlyOnTheStepThatReachesItsDurationAndCompletesOnce) {
    struct Case {
        float dt;
        int frames;  // steps that make 0.5 s
    } cases[] = {{1.0f / 60, 30}, {0.02f, 25}, {0.1f, 5}};
    const Vec3 end{0.1f, 0.3f, -7.7f};  // values whose sums drift in floats
    for (const auto& c : cases) {
        World world;
        auto& tweens = world.service<Tweens>();
        auto& o = world.create_object("ball");
        o.transform().set_position({1, 2, 3});
        int completions = 0;
        tweens.move(o, end, 0.5f).ease(Ease::Linear).on_complete([&] { ++completions; });
        // Stops one step short: with dt 0.1 that is four steps, 0.4 s of the 0.5 s.
        for (int i = 0; i < c.frames - 1; ++i) world.step(c.dt);
        EXPECT_NE(o.transform().position(), end) << "dt " << c.dt;
        EXPECT_EQ(completions, 0);
        // Thirty float steps of 1/60 need not add up to exactly 0.5, yet this step has to count as
        // the end and write the target itself, not a value interpolated close to it.
        world.step(c.dt);
        EXPECT_EQ(o.transform().position(), end) << "dt " << c.dt;
        EXPECT_EQ(completions, 1);
        // Another second shows that the callback does not fire again and that the finished tween
        // has left the service.
        world.run_for(1.0, c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tweens.size(), 0u);
    }
}

TEST(Tweens, LinearMoveIsHalfWayAtHalfTimeAndDelayReadsTheStartWhenItEnds) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& o = world.create_object("o");
    // Delay and duration add up: the move runs from 0.5 s to 1.5 s.
    tweens.local_move(o, {10, 0, 0}, 1.0f).ease(Ease::Linear).delay(0.5f);
    world.run_for(0.25);
    o.transform().set_local_position({2, 0, 0});  // moved by something else during the delay
    world.run_for(0.25);
    EXPECT_NEAR(o.transform().local_position().x, 2, 1e-4f);
    world.run_for(0.5);
    // Half-way from 2 to 10 is 6. A start read when the tween was made would be 0 and give 5 here.
    EXPECT_NEAR(o.transform().local_position().x, 6, 1e-3f);
    world.run_for(0.5);
    EXPECT_EQ(o.transform().local_position().x, 10);
}

// Cycles last 0.5 s: the yoyo is over at 1.0 s (out and back), the restart at 1.5 s (three runs),
// and the scale with -1 loops has no end.
TEST(Tweens, LoopsRestartYoyoAndForever) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& yoyo = world.create_object("yoyo");
    auto& restart = world.create_object("restart");
    auto& forever = world.create_object("forever");
    yoyo.transform().set_position({0.3f, 0, 0});
    int yoyo_done = 0, restart_done = 0, forever_done = 0;
    tweens.move(yoyo, {1.7f, 0, 0}, 0.5f)
        .ease(Ease::InOutSine)
        .loops(2, Loop::Yoyo)
        .on_complete([&] { ++yoyo_done; });
    tweens.move(restart, {1, 0, 0}, 0.5f)
        .ease(Ease::Linear)
        .loops(3, Loop::Restart)
        .on_complete([&] { ++restart_done; });
    auto endless = tweens.scale(forever, {2, 2, 2}, 0.5f).loops(-1, Loop::Yoyo).on_complete([&] {
        ++forever_done;
    });

    world.run_for(0.5);  // end of the first cycle
    EXPECT_NEAR(yoyo.transform().position().x, 1.7f, 1e-5f);
    world.run_for(0.25);
    EXPECT_NEAR(restart.transform().position().x, 0.5f, 1e-3f);  // second cycle replays 0 -> 1
    // At 0.75 s the way back is half done; InOutSine is symmetric, so x is the midpoint of 0.3 and
    // 1.7.
    EXPECT_NEAR(yoyo.transform().position().x, 1.0f, 1e-3f);     // coming back
    world.run_for(0.25);
    EXPECT_EQ(yoyo.transform().position().x, 0.3f);  // exactly back at its start
    EXPECT_EQ(yoyo_done, 1);
    // Two of the three cycles are over at 1.0 s, and completion belongs to the last one, not to
    // each.
    EXPECT_EQ(restart_done, 0);
    world.run_for(0.5);
    EXPECT_EQ(restart.transform().position().x, 1.0f);
    EXPECT_EQ(restart_done, 1);

    world.run_for(20);
    EXPECT_TRUE(endless.active());
    endless.kill(true);  // a forever loop has no completion, even when completed by hand
    // 21.5 s make 43 cycles of 0.5 s, an odd number, so the yoyo is also at its far value here;
    // the kill must leave it there.
    EXPECT_EQ(forever.transform().local_scale(), Vec3(2, 2, 2));
    EXPECT_EQ(forever_done, 0);
    EXPECT_EQ(yoyo_done, 1);
}

TEST(Tweens, RelativeAddsToTheStartValue) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& o = world.create_object("o");
    o.transform().set_position({2, 1, 0});
    tweens.move(o, {1, 0, -1}, 0.2f).relative();
    tweens.local_move_y(o, 0.5f, 0.2f).relative();  // both write y: the later one wins each frame
    world.run_for(0.2);
    // x is 2 + 1 and z is 0 - 1. The move alone would leave y at 1 + 0; the y tween, started
    // later, makes it 1 + 0.5.
    EXPECT_EQ(o.transform().position(), Vec3(3, 1.5f, -1));
}

TEST(Tweens, LocalMoveYWithBackOutOvershootsThenSettlesExactly) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& part = world.create_object("part");
    part.transform().set_local_position({0.4f, -0.3f, 0.7f});
    // Starts below the part's first y of -0.3, so the maximum comes from values the tween really
    // wrote.
    float highest = -1;
    // The overshoot shows only between start and end, so y is sampled on each update instead of
    // after the run.
    tweens.local_move_y(part, 0.2f, 1.0f).ease(Ease::OutBack).on_update([&] {
        highest = std::max(highest, part.transform().local_position().y);
    });
    world.run_for(1.0);
    EXPECT_GT(highest, 0.2f);
    // x and z must come out untouched, since a one-axis tween writes y alone.
    EXPECT_EQ(part.transform().local_position(), Vec3(0.4f, 0.2f, 0.7f));
}

TEST(Tweens, KillByTargetWithAndWithoutCompleting) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& a = world.create_object("a");
    auto& b = world.create_object("b");
    int a_done = 0;
    tweens.move(a, {4, 0, 0}, 1.0f).on_complete([&] { ++a_done; });
    tweens.scale(a, {3, 3, 3}, 1.0f).on_complete([&] { ++a_done; });
    tweens.move(b, {4, 0, 0}, 1.0f);
    world.run_for(0.5);
    Vec3 held = a.transform().position();
    // The result counts the tweens ended: the move and the scale of a, but not the move of b.
    EXPECT_EQ(tweens.kill(a), 2);
    world.run_for(1.0);
    // A plain kill leaves the value where it was, neither finishing the move nor going back to the
    // start.
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_EQ(a_done, 0);
    EXPECT_EQ(b.transform().position(), Vec3(4, 0, 0));

    tweens.move(a, {-1, 0, 0}, 1.0f).on_complete([&] {
        ++a_done;
        tweens.move(a, {9, 9, 9}, 1.0f);  // a new tween made by the callback lives on
    });
    world.step(1.0f / 60);
    EXPECT_TRUE(tweens.is_tweening(a));
    // Completing writes the end value and runs on_complete inside this call. The tween that the
    // callback adds is neither counted nor killed, so the result is 1 and a is still being tweened
    // afterwards.
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_EQ(a.transform().position(), Vec3(-1, 0, 0));
    EXPECT_EQ(a_done, 1);
    EXPECT_TRUE(tweens.is_tweening(a));

    // An explicit id groups tweens of plain values.
    float level = 0, other = 0;
    tweens.value(
        TweenTarget::id(7), [&] { return level; }, [&](float v) { level = v; }, 1, 1);
    tweens.value(
        TweenTarget::id(8), [&] { return other; }, [&](float v) { other = v; }, 1, 1);
    // No step has run since the value tweens were made, so the 1 in level comes from the kill
    // itself calling the setter with the end value.
    EXPECT_EQ(tweens.kill(TweenTarget::id(7), true), 1);
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(tweens.is_tweening(TweenTarget::id(7)));
    EXPECT_TRUE(tweens.is_tweening(TweenTarget::id(8)));

    // Two tweens are left here, the one made by the callback and the one under id 8.
    tweens.kill_all();
    EXPECT_EQ(tweens.size(), 0u);
}

// A component with a plain float, so that a value tween can be tied to a component which is
// destroyed while its object lives on.
struct Dimmer : engine::Component {
    float level = 1;
};

TEST(Tweens, DestroyedTargetStopsSilentlyAndHandlesStaySafe) {
    // Declared outside the block so that it outlasts the World and the service which made its
    // tween.
    TweenHandle outlives_world;
    {
        World world;
        auto& tweens = world.service<Tweens>();
        auto& o = world.create_object("doomed");
        auto& holder = world.create_object("holder");
        auto& dimmer = holder.add_component<Dimmer>();
        int completions = 0;
        auto moving = tweens.move(o, {5, 5, 5}, 1.0f).on_complete([&] { ++completions; });
        // The component is the target, not just the place of the value: getter and setter hold a
        // reference to it, so they must stop being called once it is destroyed.
        tweens
            .value(
                dimmer, [&] { return dimmer.level; }, [&](float v) { dimmer.level = v; }, 0, 1)
            .on_complete([&] { ++completions; });
        world.run_for(0.5);
        // Both tweens are half-way here. One loses its whole object, the other only its component;
        // both must be dropped without on_complete.
        world.destroy(o);
        world.destroy(dimmer);
        world.run_for(1.0);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens.size(), 0u);
        EXPECT_FALSE(moving.active());
        moving.ease(Ease::OutBounce).loops(3).on_complete([] {}).kill(true);  // all ignored

        auto& keeper = world.create_object("keeper");
        // Ten seconds, so the tween is still running when the World goes away at the end of the
        // block.
        outlives_world = tweens.move(keeper, {1, 1, 1}, 10);
    }
    EXPECT_FALSE(outlives_world.active());
    outlives_world.kill(true);
    // A handle that was given no tween accepts the same chained calls and reports inactive.
    TweenHandle empty;
    empty.ease(Ease::Linear).kill();
    EXPECT_FALSE(empty.active());
}

TEST(Tweens, UnscaledTweensRunWhileTheGameIsPaused) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& scaled = world.create_object("scaled");
    auto& unscaled = world.create_object("unscaled");
    tweens.move(scaled, {1, 0, 0}, 0.5f);
    tweens.move(unscaled, {1, 0, 0}, 0.5f).unscaled();
    // Game time stands still from here, but run_for still steps through its second, which covers
    // the 0.5 s of the unscaled tween.
    world.time().time_scale = 0;
    world.run_for(1.0);
    EXPECT_EQ(scaled.transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(unscaled.transform().position(), Vec3(1, 0, 0));
}

TEST(Tweens, ATweenChainedFromOnCompleteStartsCountingInTheNextFrame) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& ball = world.create_object("ball");
    // -1 means the callback has not run; left unset, either value would fail the checks below.
    double first_done = -1, second_done = -1;
    tweens.move(ball, {0, 1, 0}, 0.8f).on_complete([&] {
        first_done = world.time().time;
        // Made during the step that ends the first move. If that step counted for it too, it would
        // end one step early, and the gap between the two completions would fall short of 0.5 s.
        tweens.move(ball, {0, 1, 1}, 0.5f).on_complete([&] { second_done = world.time().time; });
    });
    world.run_for(2.0);
    EXPECT_NEAR(first_done, 0.8, 1e-4);
    EXPECT_NEAR(second_done - first_done, 0.5, 1e-4);
    EXPECT_EQ(ball.transform().position(), Vec3(0, 1, 1));
}

TEST(Tweens, RotationModes) {
    World world;
    auto& tweens = world.service<Tweens>();

    auto& spin = world.create_object("spin");  // a thrown ball's spin about its own axes
    spin.transform().set_local_euler_angles({0, 30, 0});
    Quat spin_start = spin.transform().local_rotation();
    // A full turn ends in the rotation it began with, so blending from start to end would not move
    // at all. The angle itself has to be run: 180 degrees off at half time, back to 0 at the end.
    tweens.local_rotate(spin, {360, 0, 0}, 1.0f, RotateMode::LocalAxisAdd).ease(Ease::Linear);

    auto& wide = world.create_object("wide");
    // Two whole turns: 360 at 0.5 s reads as 0, and 540 at 0.75 s reads as 180.
    tweens.rotate(wide, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).ease(Ease::Linear);

    auto& fast = world.create_object("fast");
    tweens.rotate(fast, {0, 270, 0}, 1.0f).ease(Ease::Linear);  // the short way: -90

    auto& child_parent = world.create_object("parent");
    child_parent.transform().set_euler_angles({0, 90, 0});
    auto& child = world.create_object("child", &child_parent);
    Quat target = engine::quat_from_euler({20, 10, 0});
    tweens.rotate(child, target, 1.0f);  // world rotation, whatever the parent

    world.run_for(0.5);
    EXPECT_NEAR(degrees_between(spin.transform().local_rotation(), spin_start), 180, 0.1f);
    EXPECT_NEAR(wide.transform().euler_angles().y, 0, 0.1f);  // 360 of the 720 so far
    // Half of the short 90 degree way is 45; the long way round would be at 135 and fail.
    EXPECT_NEAR(degrees_between(fast.transform().rotation(), engine::quat_identity()), 45, 0.1f);
    world.run_for(0.25);
    EXPECT_NEAR(wide.transform().euler_angles().y, 180, 0.1f);
    world.run_for(0.25);
    EXPECT_NEAR(degrees_between(spin.transform().local_rotation(), spin_start), 0, 0.05f);
    EXPECT_NEAR(degrees_between(fast.transform().rotation(), engine::quat_from_euler({0, 270, 0})),
                0, 0.05f);
    // The parent is turned by 90 degrees, so a target taken as a local rotation would miss this.
    // It is checked only at the end, as this tween sets no ease of its own.
    EXPECT_NEAR(degrees_between(child.transform().rotation(), target), 0, 0.05f);
}

TEST(Tweens, ColourAndVectorThroughGetterAndSetter) {
    World world;
    auto& tweens = world.service<Tweens>();
    auto& picture = world.create_object("picture");
    Vec4 tint{1, 1, 1, 1};
    Vec3 offset{0, 0, 0};
    // The picture object serves as the target, while the colour itself lives in tint and is
    // reached only through the two lambdas.
    tweens
        .color(
            picture, [&] { return tint; }, [&](Vec4 c) { tint = c; }, {1, 0, 0, 0.5f}, 1)
        .ease(Ease::Linear)
        .loops(-1, Loop::Yoyo);
    tweens
        .vector(
            TweenTarget::id(1), [&] { return offset; }, [&](Vec3 v) { offset = v; },
            {0.25f, 0.5f, 1}, 1)
        .ease(Ease::Linear);
    world.run_for(0.5);
    EXPECT_NEAR(tint.y, 0.5f, 1e-3f);
    // Alpha runs from 1 to 0.5, so half-way is 0.75.
    EXPECT_NEAR(tint.w, 0.75f, 1e-3f);
    EXPECT_NEAR(offset.z, 0.5f, 1e-3f);
    world.run_for(1.0);  // there and half-way back
    // At 1.5 s the endless yoyo is half-way back and reads as it did at 0.5 s, while the single
    // run of the vector ended at 1.0 s and holds its exact target.
    EXPECT_NEAR(tint.y, 0.5f, 1e-3f);
    EXPECT_EQ(offset, Vec3(0.25f, 0.5f, 1));
}

TEST(Tweens, BadDurationEndsAtOnceWithAWarning) {
    // Keeps the expected warning off the console; the log still records it, which the check below
    // relies on.
    engine::Log::set_stderr_enabled(false);
    World world;
    auto& tweens = world.service<Tweens>();
    auto& o = world.create_object("o");
    int completions = 0;
    tweens.move(o, {1, 2, 3}, std::nanf("")).on_complete([&] { ++completions; });
    // The warning is there before any step, while the end value and the completion are checked
    // after one.
    EXPECT_TRUE(engine::Log::contains("is not a time"));
    world.step(1.0f / 60);
    EXPECT_EQ(o.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(completions, 1);
}

}  // namespace
