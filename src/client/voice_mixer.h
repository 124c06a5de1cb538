// VoiceMixer: the voices the speakers play, mixed into interleaved float frames. The game's
// thread adds, changes and removes voices; the audio device's thread calls `mix`. Each voice
// keeps its own play position, advanced by the samples mixed at its pitch; a non-looping voice
// that reaches the end of its clip falls silent (the game side removes it when its own clock
// says it ended). The mix is softly limited so overlapping sounds never wrap or clip hard.
// Thread-safe: one lock around the voice table, held briefly by both sides.
#pragma once

#include <map>
#include <mutex>

#include "engine/audio/audio_backend.h"

namespace client {

class VoiceMixer {
  public:
    static constexpr float kMasterVolume = 0.8f;

    void add(engine::VoiceId id, const engine::Voice& voice);
    void remove(engine::VoiceId id);
    void set_paused(engine::VoiceId id, bool paused);
    void set_volume(engine::VoiceId id, float volume, bool muted);
    void set_pitch(engine::VoiceId id, float pitch);
    void set_loop(engine::VoiceId id, bool loop);
    bool contains(engine::VoiceId id) const;

    // Overwrites `out` with `frames` frames of `channels` interleaved samples (the same mono
    // mix on every channel) at `sample_rate`.
    void mix(float* out, int frames, int channels, int sample_rate);

  private:
    struct Playing {
        engine::Voice voice;
        double position = 0;  // seconds into the clip
        bool paused = false;
    };
    template <typename F>
    void change(engine::VoiceId id, F&& f);

    mutable std::mutex mutex_;
    std::map<engine::VoiceId, Playing> voices_;
};

}  // namespace client
