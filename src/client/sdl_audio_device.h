// SdlAudioDevice: the default SDL audio output, fed by a VoiceMixer from SDL's audio thread.
// `open` fails cleanly where there is no device (Xvfb, CI): the caller keeps the engine's
// silent backend. Created and destroyed on the main thread; closing stops the callback first.
#pragma once

#include <SDL_audio.h>

#include <memory>

#include "client/voice_mixer.h"
#include "engine/result.h"

namespace engine {
class World;
}

namespace client {

class SdlAudioDevice {
  public:
    static engine::Result<std::unique_ptr<SdlAudioDevice>> open(std::shared_ptr<VoiceMixer> mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sample_rate() const { return spec_.freq; }

  private:
    explicit SdlAudioDevice(std::shared_ptr<VoiceMixer> mixer) : mixer_(std::move(mixer)) {}
    static void callback(void* self, Uint8* stream, int bytes);

    std::shared_ptr<VoiceMixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

// Puts the SDL device's backend on the World's AudioSystem, or keeps the silent one with one
// information line when there is no device. The device stays open as long as the returned
// object lives (null when silent).
std::unique_ptr<SdlAudioDevice> install_sdl_audio(engine::World& world);

}  // namespace client
