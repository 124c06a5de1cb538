// SoundWorld: a store world (in-memory preferences, fixed local clock) with a SoundManager on
// its own object, its three sources and the four music clips registered under the game's
// names, plus a look at the silent backend's voices.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "game/shell/sound_manager.h"
#include "game/state/state_world.h"

namespace sound_test {

inline std::shared_ptr<const engine::AudioClip> silent_clip(const std::string& name,
                                                            double seconds) {
    return std::make_shared<const engine::AudioClip>(engine::AudioClip::silent(name, seconds));
}

class SoundWorld : public state_test::StateWorld {
  protected:
    SoundWorld() {
        auto& clips = world().service<engine::AudioClips>();
        for (const char* name : {game::music_clips::kMap, game::music_clips::kMapChristmas,
                                 game::music_clips::kCatch, game::music_clips::kAR})
            EXPECT_TRUE(clips.add(engine::AudioClip::silent(name, 60)).ok());
    }

    // A manager on a fresh object named `name`, with its three sources wired and its music
    // taken from the registry.
    game::SoundManager& add_manager(const std::string& name = "SoundManager") {
        engine::SceneObject& holder = world().create_object(name);
        auto& manager = holder.add_component<game::SoundManager>();
        manager.musicSource = &add_source(holder);
        manager.UIEFXSource = &add_source(holder);
        manager.animalSource = &add_source(holder);
        manager.use_registered_music();
        return manager;
    }

    engine::SilentAudioBackend& backend() {
        return dynamic_cast<engine::SilentAudioBackend&>(
            world().service<engine::AudioSystem>().backend());
    }

  private:
    static engine::AudioSource& add_source(engine::SceneObject& holder) {
        auto& source = holder.add_component<engine::AudioSource>();
        source.play_on_awake = false;
        return source;
    }
};

}  // namespace sound_test
