// The player's character: it walks while it moves and idles when it stands; a tap on a body
// zone plays that zone's reaction once with its sound; a swipe that starts on the character
// turns it only past 80 pixels, and a drag that starts off it turns nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../content/models/model_world.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/mapscreen/player_ani_controller.h"

namespace {

// The walk test moves the root once per step of this length, so its distance per step and this
// value together set the walking speed.
constexpr float kFrame = 1.0f / 60;

class CharacterWorld : public models_test::ModelWorld {
  protected:
    CharacterWorld() {
        root = &world.create_object("Avatar");
        // The figure hangs under root and the tests move only root, so the figure's own local
        // position stays put while its world position changes.
        figure =
            world.service<engine::Resources>().instantiate(game::models::kPlayerTemplatePath, root);
        auto& camera_object = world.create_object("Camera");
        camera_object.tag = "MainCamera";
        camera_object.transform().set_position({0, 1, -6});
        camera_object.transform().look_at({0, 1, 0});
        camera = &camera_object.add_component<engine::Camera>();
        auto& voice = world.create_object("Voice").add_component<engine::AudioSource>();
        voice.play_on_awake = false;
        character = &figure->add_component<game::PlayerAniController>();
        character->CameraSet = camera;
        character->AudioSet = &voice;
        // Index 0 holds TouchAction_1, the clip the head tap expects. Five seconds of silence keep
        // it playing long enough for sounding() to find it after the swipe's last frames.
        for (int type = 1; type <= 6; ++type)
            character->TouchActions.push_back(std::make_shared<const engine::AudioClip>(
                engine::AudioClip::silent("TouchAction_" + std::to_string(type), 5)));
        run(2);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
    std::string state() const {
        return figure->get_component<engine::Animator>()->current_state().name;
    }
    // Projects the zone's current world position, so touches follow the figure. The zone must
    // exist by that name, since the lookup result is used unchecked.
    engine::Vec2 on_screen(const char* zone) const {
        const engine::Vec3 s =
            camera->world_to_screen_point(figure->find_descendant(zone)->transform().position());
        return {s.x, s.y};
    }
    // Down, move and up each get a frame of their own, and two more pass after the lift before a
    // test reads the state. A dx of 0 makes the gesture a tap.
    void swipe(engine::Vec2 from, float dx) {
        world.input().touch_down(0, from);
        run(1);
        world.input().touch_move(0, from + engine::Vec2(dx, 0));
        run(1);
        world.input().touch_up(0, from + engine::Vec2(dx, 0));
        run(2);
    }
    // Gives null when nothing plays, so a test can tell silence from the wrong clip.
    const engine::AudioClip* sounding() const {
        const engine::AudioSource* source = character->AudioSet.get();
        return source->is_playing() ? source->clip().get() : nullptr;
    }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* figure = nullptr;
    engine::Camera* camera = nullptr;
    game::PlayerAniController* character = nullptr;
};

TEST_F(CharacterWorld, WalksWhileItMovesAndIdlesWhenItStands) {
    EXPECT_EQ(state(), "Idle");
    for (int i = 0; i < 30; ++i) {
        root->transform().translate({0, 0, 0.1f});  // 6 units a second
        run(1);
    }
    EXPECT_EQ(state(), "Walk");
    // Three frames without movement must be enough to leave Walk.
    run(3);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(CharacterWorld, ATapOnTheHeadPlaysItsReactionAndSoundOnce) {
    swipe(on_screen("Head"), 0);
    EXPECT_EQ(state(), "touchHead");
    ASSERT_NE(sounding(), nullptr);
    EXPECT_EQ(sounding()->name, "TouchAction_1");
}

TEST_F(CharacterWorld, ASwipeFromTheCharacterTurnsItOnlyPastEightyPixels) {
    struct Case {
        float dx;
        const char* want;
    };
    // The limit is exclusive both ways: 81 pixels turn, while exactly 80 still counts as a tap on
    // the belly.
    for (const Case c : {Case{-81, "turnLeft"}, Case{81, "turnRight"}, Case{-80, "touchBelly"},
                         Case{80, "touchBelly"}}) {
        // About 3.3 seconds, so the previous case's reaction can't be mistaken for this one's.
        run(200);  // back to idle
        swipe(on_screen("Belly"), c.dx);
        EXPECT_EQ(state(), c.want) << "dx " << c.dx;
    }
    run(200);
    // At 200 pixels this is long enough to turn the character, so only its starting point can be
    // the reason that nothing happens.
    swipe(on_screen("Belly") + engine::Vec2(300, 0), -200);  // begins beside the character
    EXPECT_EQ(state(), "Idle");
}

}  // namespace
