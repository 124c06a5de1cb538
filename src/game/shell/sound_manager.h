// SoundManager: the one owner of the game's background music and one-shot effects, a component
// on an object of the scene that holds it, reached through `instance(world)`. It switches the music
// between the map (with its Christmas variant), the catch screen and the AR pet view, and plays
// interface and animal effects that overlap freely. Muting is not its business: the map screen
// applies the music and sound switches to the sources; only the fading switch `PlayBGM` looks at
// the music switch itself.
//
// The three sources and four music clips are scene wiring; `use_registered_music` fills the clips
// from the World's clip registry under the names below. Main thread: operations come from ticks,
// buttons and routines; the fade advances and completes in the tween phase.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tween/tween_handle.h"

namespace game {

// The names the game's music is registered under in the World's AudioClips.
namespace music_clips {
inline constexpr const char* kMap = "BGMMap";
inline constexpr const char* kMapChristmas = "BGMMapChrist";
inline constexpr const char* kCatch = "BGMCatch";
inline constexpr const char* kAR = "BGMAR";
}  // namespace music_clips

class SoundManager : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // The registered manager; null before the first one is created and once it is destroyed.
    static SoundManager* instance(engine::World& world);

    engine::Ref<engine::AudioSource> animalSource;  // animal calls, one-shot
    engine::Ref<engine::AudioSource> musicSource;   // the music; its clip changes on each switch
    engine::Ref<engine::AudioSource>
        UIEFXSource;  // interface effects, one-shot; others play here too
    Clip BGMMap;
    Clip BGMMapChrist;
    Clip BGMCatch;
    Clip BGMAR;

    SoundManager();

    // Takes the four music clips from the World's registry by the names of `music_clips`; a
    // missing one is logged and leaves its field empty.
    void use_registered_music();

    void playUIEfx(Clip clip);      // once on UIEFXSource, over whatever plays there
    void playAnimalEfx(Clip clip);  // once on animalSource

    // Direct switches: set the clip and start it from its beginning, whatever the music switch
    // says. Each also ends a PlayBGM fade that is still running, at the volume it started from.
    void PlayBGMMap();  // BGMMapChrist in the Christmas season (asked at each call), else BGMMap
    void PlayBGMCatch();
    void PlayBGMAR();
    void PlayNextBGM(Clip clip);

    // The fading switch. Nothing happens while the music switch is off. A source that never had
    // a clip starts `clip` at once; otherwise the music fades to silence over 1 s (linear), then
    // `clip` starts and fades back up over 1 s to the volume the music had before the fade. A
    // new PlayBGM during a fade takes over from the current volume and keeps that target.
    void PlayBGM(Clip clip);

    // Registers this manager, or destroys this manager's object when another one is alive.
    void awake() override;

  private:
    engine::AudioSource* wired(const engine::Ref<engine::AudioSource>& source, const char* field,
                               const char* operation) const;
    void start_music(engine::AudioSource& music, Clip clip);
    engine::TweenHandle fade_volume(engine::AudioSource& music, float to);  // linear, 1 s
    void fade_in(engine::AudioSource& music, Clip clip);  // starts `clip` silent, fades it up
    void end_fade(engine::AudioSource& music);

    bool fading_ = false;
    float heard_volume_ = 1;  // the music's volume before the running fade began
};

}  // namespace game
