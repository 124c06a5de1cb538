// Reach on the map: only the "Player" collider makes a dinosaur or supply point tappable;
// coming into reach a dinosaur shows and raises its figure with an overshoot, hides its ring and
// calls once, a supply point spins; leaving only clears the flag, and coming back calls again
// and raises towards the same height.
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "engine/world.h"
#include "game/mapscreen/touch_range.h"
#include "game/population/animate_marker.h"
#include "game/shell/sound_world.h"

namespace mapscreen_test {
namespace {

class TouchRangeTest : public sound_test::SoundWorld {
  protected:
    TouchRangeTest() {
        sound.UIEFXSource->play_on_awake = false;
        range.markerPart1 = &figure;
        range.markerPart2 = &ring;
        range.animalSound = sound_test::silent_clip("AnimalCall_1", 0.5);
        auto& volume = dino.add_component<engine::SphereCollider>();
        volume.set_radius(12);
        volume.set_is_trigger(true);
        avatar.tag = "Player";
        avatar.add_component<engine::SphereCollider>().set_is_trigger(true);
        walk_to(40);
    }

    void walk_to(float x) {
        avatar.transform().set_position({x, 0, 0});
        world().run_for(0.05);
    }
    float figure_height() const { return figure.transform().local_position().y; }

    game::SoundManager& sound = add_manager();
    engine::SceneObject& dino = world().create_object("Animal_1");
    engine::SceneObject& figure = world().create_object("Figure", &dino);
    engine::SceneObject& ring = world().create_object("RangeMark", &dino);
    game::TouchRange& range = dino.add_component<game::TouchRange>();
    engine::SceneObject& avatar = world().create_object("Avatar");
};

TEST_F(TouchRangeTest, TheAvatarComingIntoReachRaisesTheFigureHidesTheRingAndCalls) {
    EXPECT_FALSE(range.clickAble);
    walk_to(5);
    EXPECT_TRUE(range.clickAble);
    EXPECT_TRUE(figure.active_self());
    EXPECT_FALSE(ring.active_self());
    EXPECT_EQ(backend().size(), 1u);  // the call, once

    float highest = 0;
    for (int frame = 0; frame < 66; ++frame) {
        world().step(1.0f / 60);
        highest = std::max(highest, figure_height());
    }
    EXPECT_GT(highest, game::TouchRange::kRaisedHeight + 0.01f);  // the back-out overshoot
    EXPECT_NEAR(figure_height(), game::TouchRange::kRaisedHeight, 1e-4);

    walk_to(40);  // out again: only the flag changes
    EXPECT_FALSE(range.clickAble);
    EXPECT_FALSE(ring.active_self());
    EXPECT_NEAR(figure_height(), game::TouchRange::kRaisedHeight, 1e-4);

    figure.transform().set_local_position({0, 0, 0});
    walk_to(5);  // back in: the call again and the rise towards the same height
    EXPECT_TRUE(range.clickAble);
    EXPECT_EQ(backend().size(), 1u);  // the first call is over: this is a new one
    world().run_for(1.1);
    EXPECT_NEAR(figure_height(), game::TouchRange::kRaisedHeight, 1e-4);
}

TEST_F(TouchRangeTest, OnlyThePlayerCountsAndSupplyPointsSpinInsteadOfRaising) {
    avatar.tag = "Untagged";
    walk_to(5);
    EXPECT_FALSE(range.clickAble);
    EXPECT_TRUE(ring.active_self());

    walk_to(40);
    avatar.tag = "Player";
    range.markerType = game::MarkerType::MARKER;
    auto& spin = dino.add_component<game::AnimateMarker>();
    range.animateMarker = &spin;
    walk_to(5);
    EXPECT_TRUE(range.clickAble);
    EXPECT_TRUE(ring.active_self());  // a supply point's parts stay as they are
    EXPECT_EQ(world().routines().running(spin), 1u);
    world().run_for(0.5);
    EXPECT_GT(std::abs(engine::delta_angle(0, dino.transform().euler_angles().y)), 90);
}

}  // namespace
}  // namespace mapscreen_test
