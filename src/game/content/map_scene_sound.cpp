/*
 * Builds the SoundManager with three child sources and starts the map music. The order matters:
 * clips must be registered and the sources assigned before the manager takes up its music and
 * plays it.
 */
#include "game/content/map_scene_sound.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "game/shell/sound_manager.h"

namespace game {
namespace {

constexpr double kPlaceholderMusicSeconds = 60;

void ensure_music(engine::AudioClips& clips) {
    for (const char* name :
         {music_clips::kMap, music_clips::kMapChristmas, music_clips::kCatch, music_clips::kAR}) {
        // Silence fills in only for names that are not registered, so real music is kept and a
        // repeated call adds nothing.
        if (!clips.find(name))
            (void)clips.add(engine::AudioClip::silent(name, kPlaceholderMusicSeconds));
    }
}

engine::AudioSource& add_source(engine::World& world, engine::SceneObject& parent,
                                const char* name) {
    auto& source = world.create_object(name, &parent).add_component<engine::AudioSource>();
    // Keeps a new source quiet until something plays it; the music starts with PlayBGMMap below.
    source.play_on_awake = false;
    return source;
}

}  // namespace

void build_map_scene_sound(engine::World& world) {
    ensure_music(world.service<engine::AudioClips>());
    auto& rig = world.create_object("SoundManager");
    auto& music = add_source(world, rig, "Music");
    music.set_loop(true);
    auto& sound = rig.add_component<SoundManager>();
    sound.musicSource = &music;
    sound.UIEFXSource = &add_source(world, rig, "UIEffects");
    sound.animalSource = &add_source(world, rig, "AnimalEffects");
    sound.use_registered_music();
    sound.PlayBGMMap();
}

}  // namespace game
