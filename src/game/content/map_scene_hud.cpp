/*
 * Assembles the map screen: one canvas carries the controller, and the build functions hang their
 * objects under that canvas and store references to them in the controller. Sounds are wired
 * first, from the clip service and the scene's sound manager.
 */
#include "game/content/map_scene_hud.h"

#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/content/map_scene_hud_parts.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

constexpr int kMapScreenSortOrder = 5;  // under the GPS banner and the advert cards
constexpr double kPlaceholderSeconds = 0.1;

void wire_sound(engine::World& world, UIMapController& map) {
    map.ButtonClickAudio = clip_or_silent(world, "ButtonClickAudio");
    map.PanelShowAudio = clip_or_silent(world, "PanelShowAudio");
    map.TimeAudio = clip_or_silent(world, "TimeAudio");
    map.GiveReward = clip_or_silent(world, "GiveReward");
    map.SpawnPlayer = clip_or_silent(world, "SpawnPlayer");
    // The sound manager has to be built before this runs; without one, the music and effects
    // sources are simply not set here.
    if (SoundManager* sound = SoundManager::instance(world)) {
        map.AudioMusic = sound->musicSource;
        map.AudioSound = sound->UIEFXSource;
        map.OtherSounds.push_back(sound->animalSource);
    }
}

}  // namespace

std::shared_ptr<const engine::AudioClip> clip_or_silent(engine::World& world, const char* name) {
    auto& clips = world.service<engine::AudioClips>();
    if (auto found = clips.find(name)) return found;
    auto added = clips.add(engine::AudioClip::silent(name, kPlaceholderSeconds));
    return added ? added.value() : nullptr;
}

UIMapController& build_map_scene_hud(engine::World& world) {
    auto& canvas = world.create_object("MapScreenCanvas");
    canvas.add_component<engine::Canvas>().sort_order = kMapScreenSortOrder;
    // The controller must exist before the build calls below, because they bind buttons to it and
    // write into its fields.
    auto& map = canvas.add_component<UIMapController>();
    wire_sound(world, map);
    build_hud(canvas, map);
    build_menu_panels(canvas, map);
    build_shop(canvas, map);
    build_prompts(canvas, map);
    return map;
}

}  // namespace game
