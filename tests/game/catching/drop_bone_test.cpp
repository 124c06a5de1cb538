// The ball: the flick's formulas, a miss on the ground, the capture sequence and its decision
// (first catch ever, three breaks-free, reset on re-entry), the stored catch date.
#include <gtest/gtest.h>

#include "catch_world.h"
#include "engine/event_log.h"

namespace {

using catch_test::CatchWorld;

using BallTest = CatchWorld;

// The sideways aim is 8 times the square of the width share, with its sign kept: 0.25 gives 8 *
// 0.0625 = 0.5 and 0.5 gives 2. The upward part is 100 times the height share. The throw is then
// checked as a force that acts for a single physics step.
TEST_F(BallTest, ThrowFormulasGiveTheWorkedNumbersAndForceOverOnePhysicsStep) {
    enter(3);
    struct Case {
        const char* name;
        float dx_share, dy_share;  // of the screen width and height, from the pivot
        float dX, dY;
    } cases[] = {
        {"full-height swipe", 0, 1, 0, 100},
        {"quarter width right", 0.25f, 0.5f, 0.5f, 50},
        {"quarter width left", -0.25f, 0.5f, -0.5f, 50},
        {"half width: the aim grows with the square", 0.5f, 0.5f, 2.0f, 50},
    };
    const auto& screen = world_->screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the ball flying, so it goes back to rest before a new pivot is
        // set.
        ball_->ResetBall();
        ball_->inputPositionPivot = {540, 100};
        ball_->Throw(540 + c.dx_share * screen.width, 100 + c.dy_share * screen.height);
        EXPECT_NEAR(ball_->inputPositionDifference.x, c.dX, 1e-4);
        EXPECT_NEAR(ball_->inputPositionDifference.y, c.dY, 1e-3);
        auto* camera = ball_->CameraSet.get();
        // The aim is given in camera space, dX to the side and 1 forward, and turned into world
        // space by the camera's transform.
        engine::Vec3 dir = camera->transform().transform_direction({c.dX, 0, 1});
        EXPECT_NEAR(glm::length(ball_->direction - dir), 0, 1e-5);
        // A force, spread over one fixed step: dv = F / m * dt, plus that step's gravity.
        auto* body = ball_->object().get_component<engine::Rigidbody>();
        const float dt = world_->time().fixed_delta_time;
        // For the full-height swipe the factor is 5 * 100 = 500, applied along the aim plus
        // straight up, then divided by the mass and multiplied by the step length.
        engine::Vec3 expected = (dir + engine::kUp) * 5.0f * c.dY / body->mass() * dt;
        expected.y -= 9.81f * dt;
        // Advancing by exactly one fixed step runs the physics once, which the formula above
        // depends on.
        world_->step(dt);
        EXPECT_NEAR(glm::length(body->velocity - expected), 0, 0.05f);
    }
}

TEST_F(BallTest, AShortFlickMissesOnTheGroundAndTheBallComesBackAfterTwoSeconds) {
    store().set_User_dinoball(5);
    enter(2);
    // Neither 0 nor 3, so a miss that reset the count or added to it would be noticed at the end.
    ball_->failedNumber = 2;
    // Ends at height 450, well short of the 1000 that flick_to_circle uses.
    flick({540, 450});
    ASSERT_TRUE(ball_->isThrown);
    EXPECT_FALSE(ui_->CommonPanel->active_self()) << "controls hide from the grab";
    EXPECT_EQ(store().User_dinoball(), 4);
    EXPECT_EQ(ui_->CatchBallCount->text, "4");
    world_->run_for(1.0);
    EXPECT_FALSE(ball_->isThrown);
    EXPECT_TRUE(ui_->MissLabel->active_self());
    EXPECT_FALSE(ball_->ball_shown());
    EXPECT_EQ(ball_->object().parent(), ball_->DropParent.get()) << "waits hidden at rest";
    world_->run_for(2.1);
    EXPECT_FALSE(ui_->MissLabel->active_self());
    EXPECT_TRUE(ball_->ball_shown());
    EXPECT_TRUE(ui_->CommonPanel->active_self());
    EXPECT_EQ(ball_->failedNumber, 2) << "a miss does not count as a break-free";
}

TEST_F(BallTest, ReleasesThatAreNotUpwardFlicksDoNotThrow) {
    enter(2);
    int balls = store().User_dinoball();
    flick(ball_on_screen(), 0.05);  // a tap on the ball
    EXPECT_TRUE(ball_->isHolding);
    EXPECT_FALSE(ball_->isThrown);
    // The tap leaves the ball held, so it is reset before the second gesture starts.
    ball_->ResetBall();
    flick(ball_on_screen() - engine::Vec2(0, 100));  // downwards
    EXPECT_FALSE(ball_->isThrown);
    EXPECT_EQ(store().User_dinoball(), balls);
}

TEST_F(BallTest, WithNoBallsATouchOpensNothingAndThrowsNothing) {
    store().set_User_dinoball(0);
    enter(2);
    flick_to_circle();
    EXPECT_FALSE(ball_->isThrown);
    // With balls in stock a tap leaves isHolding true, so false here means the grab itself was
    // refused and not just the throw.
    EXPECT_FALSE(ball_->isHolding);
    EXPECT_EQ(store().User_dinoball(), 0);
}

TEST_F(BallTest, AFlickIntoTheCircleCapturesAndTheFirstCatchEverSucceeds) {
    random_->draws = {0};  // would break free
    enter(5);
    engine::SceneObject* animal = range_->Animals.get();
    ASSERT_NE(animal, nullptr);
    flick_to_circle();
    world_->run_for(0.8);
    ASSERT_FALSE(ball_->isThrown) << "the ball met the circle";
    EXPECT_FALSE(range_->CatchCircle->active_self());
    world_->run_for(1.2);
    EXPECT_TRUE(ball_->LightBeam->active_self()) << "the beam draws the dinosaur in";
    world_->run_for(1.6);
    EXPECT_EQ(prefs_->GetInt("FirstCatch"), 1);
    EXPECT_TRUE(ball_->CatchBallClone->active_self());
    EXPECT_EQ(ball_->failedNumber, 0);
    world_->run_for(3.0);
    EXPECT_TRUE(ui_->CatchLabel->active_self());
    world_->run_for(1.0);
    EXPECT_FALSE(ui_->CatchLabel->active_self());
    ASSERT_TRUE(ui_->CatchSuccessPanel->active_self());
    EXPECT_EQ(ui_->AnimalName->text, game::DinoInfo(*world_, 5).petName);
    EXPECT_EQ(prefs_->GetInt("DinosaurId5"), 1);
    // The world's date is fixed at 7 March 2024 and is stored as month/day/year without leading
    // zeros.
    EXPECT_EQ(prefs_->GetString("CatchTime5"), "3/7/2024");
    EXPECT_EQ(range_->AnimalInfo->catchDate, "3/7/2024");
    // The same object that the beam drew in must be back, active and at full size, for the success
    // panel.
    EXPECT_TRUE(animal->active_self());
    EXPECT_FLOAT_EQ(animal->transform().local_scale().x, 1);
}

// DecideCatch is called without the capture sequence, so the loop keeps failedNumber itself, as
// the decision reads it. A draw of 0 breaks free and 1 or 2 catches, which gives two in three. Two
// situations override the draw: the first catch ever, and a count that has reached 3.
TEST_F(BallTest, DecisionCatchesTwoInThreeFirstEverAndAfterThreeBreaksFree) {
    enter(1);
    struct Step {
        int draw;
        bool caught;
        int failed_after;
    } steps[] = {
        {0, true, 0},  // the first decision ever catches whatever the draw
        {0, false, 1}, {0, false, 2}, {0, false, 3},
        {0, true, 0},                                // the fourth after three breaks-free catches
        {2, true, 0},  {0, false, 1}, {1, true, 0},  // a catch between resets the count
    };
    for (const auto& s : steps) {
        // Assigning replaces the queue, so a draw left unused by a forced catch cannot slip into
        // the next step.
        random_->draws = {s.draw};
        bool caught = ball_->DecideCatch();
        if (caught)
            ball_->failedNumber = 0;
        else
            ball_->failedNumber += 1;
        EXPECT_EQ(caught, s.caught);
        EXPECT_EQ(ball_->failedNumber, s.failed_after);
    }
}

TEST_F(BallTest, BreaksFreeCountFromTheBallsActivationAndReentryStartsAfresh) {
    // Marks the first catch as done; otherwise the first round would succeed whatever the draw.
    prefs_->SetInt("FirstCatch", 1);
    enter(1);
    for (int round = 0; round < 2; ++round) {
        random_->draws = {0};
        flick_to_circle();
        // At most 0.8 + 2.8 + 3.3 + 2 = 8.9 seconds pass before the ball is back, so 9 seconds
        // ends the round ready for another flick.
        world_->run_for(9.0);  // contact, decision at 2.8 s, back 3.3 + 2 s later
        EXPECT_TRUE(ball_->ball_shown());
        EXPECT_TRUE(range_->CatchCircle->active_self());
    }
    // Two rounds stay below the three breaks-free that would force a catch, so both draws of 0
    // count.
    EXPECT_EQ(ball_->failedNumber, 2);
    EXPECT_FALSE(ui_->CatchSuccessPanel->active_self());
    ui_->BackMap();
    ui_->CameraParent->set_active(false);  // what the ads manager does when it closes the rig
    world_->step(1.0f / 60);
    // The same kind is entered again, so the cleared count comes from the re-entry and not from a
    // change of dinosaur.
    enter(1);
    EXPECT_EQ(ball_->failedNumber, 0);
    EXPECT_NE(range_->Animals.get(), nullptr);
}

}  // namespace
