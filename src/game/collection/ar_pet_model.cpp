/*
 * Hooks into the making of ArAnimal models: install_ar_pet_parts registers add_parts with the
 * model template hooks, and add_parts then fits sounds, scale and yaw to the parts it is handed.
 */
#include "game/collection/ar_pet_model.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clips.h"
#include "engine/world.h"
#include "game/content/models/model_library.h"
#include "game/content/models/model_template_hooks.h"
#include "game/mapscreen/player_sound_control.h"

namespace game {
namespace {

constexpr float kPetLength = 2.6f;     // every AR dinosaur is shown about this long, in metres
constexpr float kPetYawDegrees = 210;  // facing the camera, turned to show its flank

void add_parts(const models::ModelParts& parts) {
    engine::World& world = parts.root.world();
    auto& sound = parts.root.add_component<PlayerSoundControl>();
    sound.playerAni = parts.root.get_component<engine::Animator>();
    const auto& clips = world.service<engine::AudioClips>();
    // The index is one below the sound's number: TouchActions[0] holds "TouchAction_1".
    for (int type = 1; type <= 4; ++type)
        sound.TouchActions.push_back(clips.find("TouchAction_" + std::to_string(type)));
    const engine::Vec3 size =
        world.service<models::ModelLibrary>().dino(parts.kind_id).bounds.size();
    const float longest = std::max({size.x, size.y, size.z});
    // A longest side of 5.2 gives the scale 0.5; a kind with empty bounds keeps its scale instead
    // of dividing by zero.
    if (longest > 0) parts.figure.transform().set_local_scale(engine::Vec3(kPetLength / longest));
    parts.figure.transform().set_local_euler_angles({0, kPetYawDegrees, 0});
}

// One flag per World, kept as a service; without it a second install would register add_parts
// again.
struct Installed {
    explicit Installed(engine::World&) {}
    bool done = false;
};

}  // namespace

void install_ar_pet_parts(engine::World& world) {
    auto& installed = world.service<Installed>();
    if (installed.done) return;
    installed.done = true;
    world.service<models::ModelTemplateHooks>().add(models::ModelFamily::ArAnimal, add_parts);
}

}  // namespace game
