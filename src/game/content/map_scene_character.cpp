/*
 * Equips the player's figure for touch reactions: a child object carries the audio source, and a
 * PlayerAniController on the figure receives that source, the orbit's camera and the reaction
 * clips.
 */
#include "game/content/map_scene_character.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "game/mapscreen/camera_orbit.h"
#include "game/mapscreen/player_ani_controller.h"

namespace game {

void add_map_scene_character(engine::SceneObject& figure, CameraOrbit& camera) {
    if (!figure.get_component<engine::Animator>()) return;
    engine::World& world = figure.world();
    auto& voice = world.create_object("Voice", &figure).add_component<engine::AudioSource>();
    voice.play_on_awake = false;
    auto& character = figure.add_component<PlayerAniController>();
    character.AudioSet = &voice;
    character.CameraSet = camera.object().get_component<engine::Camera>();
    auto& clips = world.service<engine::AudioClips>();
    // Index 0 holds TouchAction_1 and index 5 TouchAction_6. A failed lookup is still pushed, so
    // later clips keep their index.
    for (int type = 1; type <= 6; ++type)
        character.TouchActions.push_back(clips.find("TouchAction_" + std::to_string(type)));
}

}  // namespace game
