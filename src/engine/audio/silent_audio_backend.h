// SilentAudioBackend: plays nothing, but keeps every voice's clock as a real mixer would:
// time runs at the voice's pitch, stops while paused, wraps for looping clips and ends a
// non-looping voice at the clip's length, so is_playing is right in headless runs and tests.
// Main thread only.
#pragma once

#include <cstddef>
#include <map>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
  public:
    struct VoiceState {
        Voice voice;
        double time = 0;
        bool paused = false;
    };

    void start(VoiceId id, const Voice& voice) override;
    void stop(VoiceId id) override { voices_.erase(id); }
    void set_paused(VoiceId id, bool paused) override;
    void set_volume(VoiceId id, float volume, bool muted) override;
    void set_pitch(VoiceId id, float pitch) override;
    void set_loop(VoiceId id, bool loop) override;
    bool active(VoiceId id) const override { return voices_.count(id) > 0; }
    double time(VoiceId id) const override;
    void advance(double seconds) override;

    const VoiceState* find(VoiceId id) const;  // what a mixer would be playing, for tests
    std::size_t size() const { return voices_.size(); }

  private:
    std::map<VoiceId, VoiceState> voices_;
};

}  // namespace engine
