// AudioBackend: what plays the voices of the game's audio sources. The desktop client
// implements it on SDL audio; SilentAudioBackend is the default for headless runs and tests.
// A voice is one playing clip: the main clip of an AudioSource or one of its one-shots. Voice
// ids are handed out by the AudioSystem and never reused, so a backend swapped in later simply
// does not know the old ones. Every call comes from the main thread; a backend that mixes on
// an audio thread guards its own voice table.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1, the source's volume times a one-shot's scale
    bool muted = false;
    float pitch = 1;  // playback rate, 0..3
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void start(VoiceId id, const Voice& voice) = 0;  // from the clip's beginning
    virtual void stop(VoiceId id) = 0;
    virtual void set_paused(VoiceId id, bool paused) = 0;
    virtual void set_volume(VoiceId id, float volume, bool muted) = 0;
    virtual void set_pitch(VoiceId id, float pitch) = 0;
    virtual void set_loop(VoiceId id, bool loop) = 0;

    // Started and neither stopped nor run to the end of a non-looping clip (paused counts).
    virtual bool active(VoiceId id) const = 0;
    virtual double time(VoiceId id) const = 0;  // seconds into the clip; 0 when not active

    // Once per frame, first thing, with the frame's unscaled seconds.
    virtual void advance(double seconds) = 0;
};

}  // namespace engine
