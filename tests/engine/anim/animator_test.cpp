// Animator: transitions on triggers, bools, ints and floats, exit times, any-state transitions,
// speed, controller registry and swaps, and what disabling does.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controllers.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorControllers;
using engine::AnimatorParameter;
using engine::AnimatorTransition;
using engine::World;

// A character with touch reactions, a walk and one big action, like the avatar's.
AnimatorController character() {
    AnimatorController c;
    c.name = "Character";
    // Each entry gives name, tag, length in seconds and whether it loops. No default state is
    // named here, and the tests expect the animator to begin in Idle, the first entry. The lengths
    // carry the timing checks: half a second is a normalised time of 0.5 in touchHead but only
    // 0.25 in Idle.
    c.states = {{"Idle", "", 2, true},
                {"touchHead", "PartsAni", 1, false},
                {"touchBelly", "PartsAni", 1},
                {"Walk", "", 1, true},
                {"Roar", "BigAction", 1}};
    c.parameters = {AnimatorParameter::integer("TouchType"),
                    AnimatorParameter::trigger("EnterTouch"), AnimatorParameter::boolean("Moving"),
                    AnimatorParameter::floating("Anger")};
    // Both conditions must hold for the transition to be taken, so a trigger raised while
    // TouchType matches neither reaction stays set.
    auto touch = [](std::string to, int type) {
        return AnimatorTransition{"Idle",
                                  std::move(to),
                                  {AnimatorCondition::trigger("EnterTouch"),
                                   AnimatorCondition::equals("TouchType", type)}};
    };
    // The validation cases at the end edit this list by position: 0 is the Roar transition, 1 is
    // touchHead and 5 is Idle to Walk. Adding or moving an entry changes what those cases break.
    // An empty source name means any state.
    c.transitions = {
        {"", "Roar", {AnimatorCondition::greater("Anger", 5)}},
        touch("touchHead", 1),
        touch("touchBelly", 2),
        {"touchHead", "Idle", {}, true, 1},
        {"touchBelly", "Idle", {}, true, 1},
        {"Idle", "Walk", {AnimatorCondition::is_true("Moving")}},
        {"Walk", "Idle", {AnimatorCondition::is_false("Moving")}},
        {"Roar", "Idle", {AnimatorCondition::less("Anger", 1)}, true, 1},
    };
    return c;
}

// Gives each test its own world with one object, "dino", whose animator already runs the character
// controller.
struct AnimatorTest : ::testing::Test {
    void SetUp() override {
        engine::Log::set_stderr_enabled(false);
        // The recent log outlives a single test, and some tests count or search its messages, so
        // leftovers from an earlier test would spoil them.
        engine::Log::clear_recent();
        // The controller must be in this world's registry before the next line can find it by
        // name.
        ASSERT_TRUE(world.service<AnimatorControllers>().add(character()).ok());
        ASSERT_TRUE(animator.set_controller("Character"));
    }
    void frame() { world.step(1.0f / 60); }
    std::string state() const { return animator.current_state().name; }

    // The world must stay declared above the animator reference, because members are initialised
    // in declaration order and the reference is bound to a component created in this world.
    World world;
    Animator& animator = world.create_object("dino").add_component<Animator>();
};

TEST_F(AnimatorTest, TriggerWithIntConditionTransitionsAndIsConsumed) {
    EXPECT_TRUE(animator.current_state().is_name("Idle"));
    animator.set_integer("TouchType", 1);
    animator.set_trigger("EnterTouch");
    frame();
    EXPECT_TRUE(animator.current_state().is_name("touchHead"));
    EXPECT_TRUE(animator.current_state().is_tag("PartsAni"));
    EXPECT_FALSE(animator.get_bool("EnterTouch"));  // consumed by the transition
    EXPECT_EQ(animator.get_integer("TouchType"), 1);
}

TEST_F(AnimatorTest, AnUnconsumedTriggerWaitsUntilATransitionTakesItOrItIsReset) {
    // The trigger is set but no transition has all its conditions met, so ten frames pass without
    // using it up.
    animator.set_integer("TouchType", 9);  // no reaction of that type
    animator.set_trigger("EnterTouch");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(animator.get_bool("EnterTouch"));
    // Only the number changes here. The trigger raised ten frames earlier is still pending and
    // completes the pair for touchBelly.
    animator.set_integer("TouchType", 2);
    frame();
    EXPECT_EQ(state(), "touchBelly");

    // 70 frames are about 1.17 s, past the 1 s length of touchBelly, so its exit time brings it
    // back to Idle. TouchType is still 2, so a trigger that had survived the transition would
    // start touchBelly again in the frames left over.
    for (int i = 0; i < 70; ++i) frame();
    EXPECT_EQ(state(), "Idle");
    animator.set_trigger("EnterTouch");
    // TouchType still matches touchBelly, so the reset trigger is the only thing that keeps the
    // animator in Idle.
    animator.reset_trigger("EnterTouch");
    frame();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterOnePlayAndNormalisedTimeCountsIt) {
    animator.set_integer("TouchType", 1);
    animator.set_trigger("EnterTouch");
    frame();
    world.run_for(0.5);
    EXPECT_NEAR(animator.current_state().normalized_time, 0.5, 1e-3);
    // This reaches 0.95 of the 1 s state, just short of the exit time of 1. The next run takes it
    // to 1.05 and over the edge.
    world.run_for(0.45);
    EXPECT_EQ(state(), "touchHead");
    world.run_for(0.1);
    EXPECT_EQ(state(), "Idle");
    // The time must start again in the new state. At most 0.05 s has passed in the 2 s Idle, about
    // 0.025, while a value carried over from touchHead would be above 1.
    EXPECT_LT(animator.current_state().normalized_time, 0.1);
}

TEST_F(AnimatorTest, BoolSwitchesBothWaysAndAnyStateWinsWithoutReentering) {
    animator.set_bool("Moving", true);
    frame();
    EXPECT_EQ(state(), "Walk");
    // Walk has no transition of its own to Roar, so only the any-state entry, which asks for Anger
    // above 5, can make this move.
    animator.set_float("Anger", 6);
    frame();
    EXPECT_EQ(state(), "Roar");
    EXPECT_TRUE(animator.current_state().is_tag("BigAction"));
    world.run_for(0.5);  // the any-state condition still holds but may not restart Roar
    // A restart on every frame would hold the time near 0. Roar lasts 1 s, so 0.5 shows that it
    // was entered once and then left to play.
    EXPECT_NEAR(animator.current_state().normalized_time, 0.5, 0.02);
    world.run_for(1.0);
    EXPECT_EQ(state(), "Roar");  // exit time passed, but Anger is not below 1 yet
    // Zero meets the exit condition of below 1 and also ends the any-state condition, which would
    // otherwise pull the animator straight back into Roar.
    animator.set_float("Anger", 0);
    frame();  // a finished non-looping state leaves as soon as its condition holds
    EXPECT_EQ(state(), "Idle");
    // Idle to Walk takes a frame of its own: the previous frame stopped at Idle although Moving
    // was true throughout.
    frame();
    EXPECT_EQ(state(), "Walk");  // Moving is still true
    animator.set_bool("Moving", false);
    frame();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, EachConditionMode) {
    struct Case {
        // The default value must leave the condition false, because the loop checks that the
        // animator stays in A before it calls the setter. That is why not_equal to 3 starts at 3:
        // a default of 0 would already satisfy it and move the animator too early. The less and
        // is_false rows start at 5, 1 and true for the same reason.
        AnimatorParameter parameter;
        AnimatorCondition condition;
        void (*set)(Animator&);
        // The rows that must not move include the exact limits: greater than 2 is tried with 2 and
        // greater than 0.5 with 0.5, so both comparisons have to be strict.
        bool moves;
    } cases[] = {
        {AnimatorParameter::integer("n"), AnimatorCondition::equals("n", 3),
         [](Animator& a) { a.set_integer("n", 3); }, true},
        {AnimatorParameter::integer("n"), AnimatorCondition::equals("n", 3),
         [](Animator& a) { a.set_integer("n", 4); }, false},
        {AnimatorParameter::integer("n", 3), AnimatorCondition::not_equal("n", 3),
         [](Animator& a) { a.set_integer("n", -3); }, true},
        {AnimatorParameter::integer("n", 3), AnimatorCondition::not_equal("n", 3),
         [](Animator& a) { a.set_integer("n", 3); }, false},
        {AnimatorParameter::integer("n"), AnimatorCondition::greater("n", 2),
         [](Animator& a) { a.set_integer("n", 3); }, true},
        {AnimatorParameter::integer("n"), AnimatorCondition::greater("n", 2),
         [](Animator& a) { a.set_integer("n", 2); }, false},
        {AnimatorParameter::integer("n", 5), AnimatorCondition::less("n", 2),
         [](Animator& a) { a.set_integer("n", 1); }, true},
        {AnimatorParameter::floating("f"), AnimatorCondition::greater("f", 0.5f),
         [](Animator& a) { a.set_float("f", 0.5f); }, false},
        {AnimatorParameter::floating("f", 1), AnimatorCondition::less("f", 0.5f),
         [](Animator& a) { a.set_float("f", 0.25f); }, true},
        {AnimatorParameter::boolean("b", true), AnimatorCondition::is_false("b"),
         [](Animator& a) { a.set_bool("b", false); }, true},
        {AnimatorParameter::boolean("b"), AnimatorCondition::is_true("b"),
         [](Animator& a) { a.set_bool("b", false); }, false},
    };
    for (const auto& c : cases) {
        AnimatorController ctl;
        ctl.name = "probe";
        ctl.states = {{"A"}, {"B"}};
        ctl.parameters = {c.parameter};
        ctl.transitions = {{"A", "B", {c.condition}}};
        // Passing the controller itself skips the registry, so every row can reuse the name
        // "probe". Each call also puts the animator back in A with the new row's default, undoing
        // the row before.
        animator.set_controller(std::make_shared<const AnimatorController>(ctl));
        frame();
        ASSERT_EQ(state(), "A") << "the defaults must not move it: " << c.condition.parameter
                                << " mode " << static_cast<int>(c.condition.mode);
        c.set(animator);
        frame();
        EXPECT_EQ(state(), c.moves ? "B" : "A")
            << c.condition.parameter << " mode " << static_cast<int>(c.condition.mode);
    }
}

TEST_F(AnimatorTest, ExitTimeBelowOneComesRoundOnEveryLoop) {
    AnimatorController ctl;
    ctl.name = "Spinner";
    ctl.states = {{"Spin", "", 1, true}, {"Done"}};
    ctl.parameters = {AnimatorParameter::boolean("Ready")};
    // The exit point is half of the 1 s loop, so it comes round at 0.5 s, 1.5 s and so on.
    ctl.transitions = {{"Spin", "Done", {AnimatorCondition::is_true("Ready")}, true, 0.5f}};
    animator.set_controller(std::make_shared<const AnimatorController>(ctl));
    world.run_for(0.7);
    animator.set_bool("Ready", true);  // just after the first loop's exit point
    // Now at 1.4 s. Ready has been true since 0.7 s, but the point at 0.5 s was missed and the
    // next one is at 1.5 s. The following run ends at 1.55 s and crosses it.
    world.run_for(0.7);
    EXPECT_EQ(state(), "Spin");
    world.run_for(0.15);
    EXPECT_EQ(state(), "Done");
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndPlayJumps) {
    world.run_for(0.5);
    animator.set_speed(0);
    double frozen = animator.current_state().normalized_time;
    world.run_for(3.0);
    // Exact equality is meant: at speed 0 nothing at all may be added.
    EXPECT_EQ(animator.current_state().normalized_time, frozen);
    animator.set_speed(1);
    world.run_for(0.5);
    EXPECT_NEAR(animator.current_state().normalized_time, frozen + 0.25, 1e-3);  // Idle is 2 s

    // The second argument is a normalised time, and the jump takes effect at once, with no frame
    // in between.
    animator.play("touchBelly", 0.5f);
    EXPECT_EQ(state(), "touchBelly");
    EXPECT_EQ(animator.current_state().normalized_time, 0.5);
    // An unknown state name is logged and leaves the current state playing.
    animator.play("Nowhere");
    EXPECT_EQ(state(), "touchBelly");
    EXPECT_TRUE(engine::Log::contains("no state \"Nowhere\""));
}

TEST_F(AnimatorTest, UnknownParametersAreWarnedAboutAndChangeNothing) {
    animator.set_trigger("TouchType");  // an int, not a trigger
    animator.set_float("Moving", 1);    // a bool, not a float
    animator.set_bool("Missing", true);
    // One warning for each of the three calls above. A setter of the wrong kind is refused just
    // like a missing name.
    EXPECT_EQ(engine::Log::count("Animator on \"dino\""), 3u);
    EXPECT_EQ(animator.get_integer("TouchType"), 0);
    EXPECT_FALSE(animator.get_bool("Moving"));
    // Had set_float turned Moving on, this frame would carry the animator into Walk.
    frame();
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, DisablingFreezesAndEnablingStartsOverUnlessKeepingState) {
    animator.set_bool("Moving", true);
    frame();
    animator.set_enabled(false);
    // The parameter is changed while the animator is disabled, so the condition from Walk to Idle
    // holds for the whole second that follows and still must not be acted on.
    animator.set_bool("Moving", false);
    world.run_for(1.0);
    EXPECT_EQ(state(), "Walk");  // a disabled animator does not evaluate
    animator.set_enabled(true);
    // No frame has run since enabling, so Idle comes from starting over and not from the
    // transition that Moving now allows.
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(animator.get_bool("Moving"));

    animator.keep_state_on_disable = true;
    animator.set_bool("Moving", true);
    frame();
    // Deactivating the object disables the animator too. With the flag set, both the state and the
    // parameter values must survive the round trip.
    animator.object().set_active(false);
    animator.object().set_active(true);
    EXPECT_EQ(state(), "Walk");
    EXPECT_TRUE(animator.get_bool("Moving"));
}

TEST_F(AnimatorTest, ControllersAreFoundByNameAndSwappedAtRuntime) {
    AnimatorController label;
    label.name = "LureLabel";
    label.states = {{"Hidden"}, {"Shown"}};
    // TouchType exists in both controllers but with a different default. Reading 4 after the swap
    // shows that values are taken from the new controller and not carried over by name from the
    // old one, where it was 0.
    label.parameters = {AnimatorParameter::trigger("Show"),
                        AnimatorParameter::integer("TouchType", 4)};
    label.transitions = {{"Hidden", "Shown", {AnimatorCondition::trigger("Show")}}};
    ASSERT_TRUE(world.service<AnimatorControllers>().add(label).ok());

    // Leaves the default state first, so the swap happens in the middle of Walk.
    animator.set_bool("Moving", true);
    frame();
    ASSERT_TRUE(animator.set_controller("LureLabel"));
    EXPECT_EQ(state(), "Hidden");
    EXPECT_EQ(animator.get_integer("TouchType"), 4);  // the new controller's default
    animator.set_trigger("Show");
    frame();
    EXPECT_EQ(state(), "Shown");

    EXPECT_FALSE(animator.set_controller("Nope"));
    EXPECT_TRUE(
        engine::Log::contains("no controller named \"Nope\" (registered: Character, LureLabel)"));
    EXPECT_EQ(state(), "Shown");  // an unknown name leaves the animator as it was
}

TEST(AnimatorControllerValidation, BrokenControllersAreRefusedWithTheReason) {
    engine::Log::set_stderr_enabled(false);
    struct Case {
        // Each function makes one change to a fresh copy of the valid character. For example, Idle
        // to Walk has no exit time, so clearing its only condition leaves nothing that could ever
        // start it, and comparing the float Anger with equals is a mismatch of kinds.
        void (*breaks)(AnimatorController&);
        const char* reason;
    } cases[] = {
        {[](AnimatorController& c) { c.states.clear(); }, "has no states"},
        {[](AnimatorController& c) { c.states.push_back({"Idle"}); }, "\"Idle\" is defined twice"},
        {[](AnimatorController& c) { c.states[1].length = 0; }, "needs a length above 0"},
        {[](AnimatorController& c) { c.default_state = "Sleep"; }, "default state \"Sleep\""},
        {[](AnimatorController& c) { c.transitions[1].to = "Fly"; }, "no state Fly"},
        {[](AnimatorController& c) { c.transitions[1].conditions[1].parameter = "Kind"; },
         "no parameter Kind"},
        {[](AnimatorController& c) {
             c.transitions[0].conditions[0] = AnimatorCondition::equals("Anger", 5);
         },
         "does not suit parameter Anger"},
        {[](AnimatorController& c) { c.transitions[5].conditions.clear(); },
         "needs a condition or an exit time"},
        {[](AnimatorController& c) {
             c.parameters.push_back(AnimatorParameter::boolean("Moving"));
         },
         "parameter \"Moving\" is defined twice"},
    };
    World world;
    auto& registry = world.service<AnimatorControllers>();
    auto& animator = world.create_object("a").add_component<Animator>();
    for (const auto& c : cases) {
        AnimatorController broken = character();
        c.breaks(broken);
        auto added = registry.add(broken);
        ASSERT_FALSE(added.ok()) << c.reason;
        EXPECT_NE(added.error().find(c.reason), std::string::npos) << added.error();
        // Handing over the controller directly avoids the registry but not the checks: the broken
        // one is refused and the animator is left without a controller.
        animator.set_controller(std::make_shared<const AnimatorController>(broken));
        EXPECT_EQ(animator.controller(), nullptr);
    }
    // Every broken copy kept the name "Character", so finding nothing means that no refused
    // controller was stored.
    EXPECT_EQ(registry.find("Character"), nullptr);
    EXPECT_TRUE(engine::Log::contains("animator controller \"Character\""));
    // The unchanged character is valid, so each refusal above comes from that row's change alone.
    EXPECT_TRUE(character().validate().ok());
}

}  // namespace
