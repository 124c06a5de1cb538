// AudioSystem: the World's audio service (`world.service<AudioSystem>()`). It owns the backend
// (a SilentAudioBackend until the client sets its own), hands out voice ids, and moves the
// backend's clocks on first thing each frame by the frame's unscaled time (sounds are not slowed
// by the game's time scale). A voice started during a frame first advances in the next one.
// Main thread only.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class World;

class AudioSystem {
  public:
    explicit AudioSystem(World& world);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    // Set it before sources play: the voices of the previous backend end with it.
    void set_backend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    VoiceId start(const Voice& voice);  // a new voice on the backend

  private:
    World& world_;
    int hook_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    VoiceId next_id_ = 1;
};

}  // namespace engine
