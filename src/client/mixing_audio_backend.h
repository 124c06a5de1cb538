// MixingAudioBackend: the engine's AudioBackend for a real audio device. The game's view of
// each voice (active, time, the end of a non-looping clip) runs on the frame clock exactly as
// in headless runs, so the game behaves the same with and without speakers; the VoiceMixer
// plays the same voices on the device's thread. A voice the frame clock ends leaves the mixer.
// Main thread (the engine's audio calls); the mixer is shared with the device's thread.
#pragma once

#include <memory>
#include <set>

#include "client/voice_mixer.h"
#include "engine/audio/silent_audio_backend.h"

namespace client {

class MixingAudioBackend final : public engine::AudioBackend {
  public:
    explicit MixingAudioBackend(std::shared_ptr<VoiceMixer> mixer) : mixer_(std::move(mixer)) {}
    ~MixingAudioBackend() override;

    void start(engine::VoiceId id, const engine::Voice& voice) override;
    void stop(engine::VoiceId id) override;
    void set_paused(engine::VoiceId id, bool paused) override;
    void set_volume(engine::VoiceId id, float volume, bool muted) override;
    void set_pitch(engine::VoiceId id, float pitch) override;
    void set_loop(engine::VoiceId id, bool loop) override;
    bool active(engine::VoiceId id) const override { return clock_.active(id); }
    double time(engine::VoiceId id) const override { return clock_.time(id); }
    void advance(double seconds) override;

  private:
    engine::SilentAudioBackend clock_;
    std::shared_ptr<VoiceMixer> mixer_;
    std::set<engine::VoiceId> voices_;  // what the mixer holds
};

}  // namespace client
