// The AR pet under the player's fingers: loading the chosen kind, taps on the touch zones, moves
// and turns, the two-finger scale budget, reset and pause, and the help panel blocking them.
#include <gtest/gtest.h>

#include "ar_world.h"
#include "game/mapscreen/player_sound_control.h"

namespace {

using PetTouchControlTest = ar_test::ArWorld;

// Names count from one while ids count from zero, so kind 6 is "Animal_7" and kind 2 is
// "Animal_3".
TEST_F(PetTouchControlTest, EachEntryLoadsTheChosenKindAtTheHolderAndLeavingRemovesIt) {
    build_set();
    open(6);
    ASSERT_TRUE(pet_->Obj_pet);
    EXPECT_EQ(pet().name, "Animal_7");
    EXPECT_EQ(pet().parent(), pet_->PlayerPos.get());
    EXPECT_EQ(pet().transform().local_position(), engine::Vec3(0));
    EXPECT_NE(pet().get_component_in_children<game::PlayerSoundControl>(), nullptr);
    // The reference becomes empty once its object is gone, which is how the removal is seen below
    // without touching a dead object.
    engine::Ref<engine::SceneObject> first = &pet();

    set_->set_active(false);
    step();
    EXPECT_FALSE(first);
    open(2);
    EXPECT_EQ(pet().name, "Animal_3");
    // A single child proves that the second entry did not add its pet beside the first.
    EXPECT_EQ(pet_->PlayerPos->children().size(), 1u);
}

TEST_F(PetTouchControlTest, ATapOnAZonePlaysItsReactionAndOnlyAnotherZoneCutsItsSound) {
    build_set();
    open();
    tap(beside());
    EXPECT_EQ(playing(), "");
    tap(screen_of("Head"));
    EXPECT_EQ(playing(), "TouchAction_1");
    step(30);
    // Remembers how far the sound has played: a restart would bring the time back below this
    // value, and carrying on keeps it at or above.
    const double into = audio_->time();
    tap(screen_of("Head"));
    EXPECT_EQ(playing(), "TouchAction_1");
    EXPECT_GE(audio_->time(), into) << "the same zone leaves its sound running";
    tap(screen_of("Belly"));
    EXPECT_EQ(playing(), "TouchAction_2");
    // The new zone's sound begins from its start, so its time is below the half second or so the
    // first had reached.
    EXPECT_LT(audio_->time(), into);
}

TEST_F(PetTouchControlTest, ADragFromTheBodyMovesItAndPlaysNothingEvenEndingOnAZone) {
    build_set();
    open();
    const engine::Vec2 belly = screen_of("Belly");
    const engine::Vec3 start = pet().transform().position();
    finger_down(belly);
    // At 200 pixels a unit, 200 right gives +1 in x and 100 down gives -0.5 in y; the depth must
    // not change.
    finger_move(belly + engine::Vec2(200, -100));
    const engine::Vec3 moved = pet().transform().position();
    EXPECT_NEAR(moved.x - start.x, 1.0f, 1e-4f);  // 200 pixels move it one unit
    EXPECT_NEAR(moved.y - start.y, -0.5f, 1e-4f);
    EXPECT_NEAR(moved.z, start.z, 1e-5f);
    // Lifting on the head would count as a tap had the finger not moved the pet before.
    finger_up(screen_of("Head"));
    EXPECT_EQ(playing(), "");
}

TEST_F(PetTouchControlTest, ADragBesideItTurnsItAndATurnEndingOnAZonePlaysThatZone) {
    build_set();
    open();
    const engine::Vec2 from = beside();
    finger_down(from);
    // 60 pixels right make a turn of -30°, which reads as 330 because the angle is given between 0
    // and 360.
    finger_move(from + engine::Vec2(60, 0));
    EXPECT_NEAR(pet().transform().euler_angles().y, 330, 1e-3f);  // 2 pixels right turn it -1°
    finger_up(screen_of("LeftFeet"));
    EXPECT_EQ(playing(), "TouchAction_3");
}

TEST_F(PetTouchControlTest, TwoFingersSpendABudgetOfFiftyGrowsAndFortyOneShrinks) {
    build_set();
    open();
    // Returns growing frames minus shrinking ones, so a negative result means shrinking. The
    // fingers sit at 540 ± gap, and a positive `step_gap` moves them apart on every frame.
    auto spread_frames = [&](int frames, float start_gap, float step_gap) {
        int grew = 0;
        for (int i = 0; i < frames; ++i) {
            const float gap = start_gap + step_gap * float(i);
            const float before = pet().transform().local_scale().x;
            world().input().touch_move(0, {540 - gap, 960});
            world().input().touch_move(1, {540 + gap, 960});
            step();
            const float after = pet().transform().local_scale().x;
            if (after > before) ++grew;
            if (after < before) --grew;
        }
        return grew;
    };
    world().input().touch_down(0, {500, 960});
    world().input().touch_down(1, {580, 960});
    step();  // the first two-finger frame counts as spreading: the stored positions are (0, 0)
    // The extra 1 is the growing frame stepped just above, so 49 of these 60 frames grow and the
    // other 11 change nothing.
    EXPECT_EQ(spread_frames(60, 50, 5) + 1, 50) << "grows until the budget passes 10";
    EXPECT_GT(pet_->zoom_budget(), 10);
    const float widest = pet().transform().local_scale().x;
    // Each growing frame multiplies the scale by 1 + 1/60, so 50 of them give about 2.29.
    EXPECT_NEAR(widest, std::pow(1 + 1.0f / 60, 50), 0.02f);

    pet_->ResetPOsition();
    EXPECT_EQ(pet().transform().local_scale(), engine::Vec3(1)) << "reset keeps the budget";
    // The last gap was 345 and this run starts at 400, so the fingers do spread; only the spent
    // budget holds the scale.
    EXPECT_EQ(spread_frames(5, 400, 5), 0) << "still spent: no growing";
    // Going from the top of the budget to its bottom takes 50 + 41 = 91 frames: the growing frames
    // spent above plus the shrinking frames there are from the start value. The last 9 of the 100
    // do nothing.
    EXPECT_EQ(spread_frames(100, 300, 0), -91) << "unchanged fingers shrink, down to 1";
    EXPECT_LT(pet_->zoom_budget(), 1);
    EXPECT_EQ(spread_frames(3, 300, 0), 0);
}

TEST_F(PetTouchControlTest, FromTheStartValueAtMostFortyOneShrinkingFrames) {
    build_set();
    open();
    world().input().touch_down(0, {540, 960});
    // Both fingers on one point have no distance between them, so even the first frame cannot
    // count as spreading.
    world().input().touch_down(1, {540, 960});  // together: never spreading
    int shrank = 0;
    // 60 frames are more than the budget allows, so the count shows the limit and not the length
    // of the loop.
    for (int i = 0; i < 60; ++i) {
        const float before = pet().transform().local_scale().x;
        step();
        shrank += pet().transform().local_scale().x < before;
    }
    EXPECT_EQ(shrank, 41);
}

TEST_F(PetTouchControlTest, PauseFreezesAndResumesAndTheHelpBlocksPauseAndReset) {
    build_set();
    open();
    auto* animator = pet().get_component<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The button shows what a press would do next: "Play" while paused, "Pause" while running.
    auto sprite = [&] {
        return pet_->button_pause->object().get_component<engine::Image>()->sprite;
    };
    pet_->PauseAnimation();
    EXPECT_FALSE(pet_->is_animation);
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_EQ(sprite(), "Play");
    pet_->PauseAnimation();
    EXPECT_EQ(animator->speed(), 1);
    EXPECT_EQ(sprite(), "Pause");

    // Moves the pet off its place first, so a reset that got through the help would be seen.
    pet().transform().set_local_position({1, 2, 3});
    viewer_->Info();  // help open
    pet_->PauseAnimation();
    pet_->ResetPOsition();
    EXPECT_TRUE(pet_->is_animation);
    EXPECT_EQ(pet().transform().local_position(), engine::Vec3(1, 2, 3));
    // Closes the help again; the same reset then works, which shows that the help alone had
    // blocked it.
    viewer_->Info();
    pet_->ResetPOsition();
    EXPECT_EQ(pet().transform().local_position(), engine::Vec3(0));
}

}  // namespace
