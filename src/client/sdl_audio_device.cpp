/*
 * Connects the voice mixer to SDL's audio output. Installing creates one mixer and shares it
 * between the world's audio backend and the device, whose callback pulls mixed samples from it.
 * The returned device must be kept for as long as sound is wanted, since destroying it closes the
 * output.
 */
#include "client/sdl_audio_device.h"

#include <SDL.h>

#include "client/mixing_audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/world.h"

namespace client {

engine::Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::open(
    std::shared_ptr<VoiceMixer> mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return engine::make_error(std::string("SDL audio: ") + SDL_GetError());
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(mixer)));
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for clicks, long enough for llvmpipe frames
    want.callback = &SdlAudioDevice::callback;
    want.userdata = device.get();
    // SDL may change the rate and channel count but not the float format, so the callback reads
    // the obtained values from spec_.
    device->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &device->spec_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device->device_ == 0) {
        // The message is copied before the subsystem shuts down, which could change SDL's error
        // text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return engine::make_error("no audio device: " + error);
    }
    // SDL opens devices paused; playback starts only once device_ and spec_ are filled in.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // A failed open has already released the subsystem, so a second release here would unbalance
    // SDL's count.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int channels = std::max<int>(device->spec_.channels, 1);
    // With two channels, 8192 bytes are 2048 floats, or 1024 frames.
    int frames = bytes / int(sizeof(float)) / channels;
    device->mixer_->mix(reinterpret_cast<float*>(stream), frames, channels, device->spec_.freq);
}

std::unique_ptr<SdlAudioDevice> install_sdl_audio(engine::World& world) {
    auto mixer = std::make_shared<VoiceMixer>();
    auto device = SdlAudioDevice::open(mixer);
    if (!device) {
        engine::Log::info("Sound is off: " + device.error() + "; playing silently");
        return nullptr;
    }
    world.service<engine::AudioSystem>().set_backend(std::make_unique<MixingAudioBackend>(mixer));
    engine::Log::info("Sound through SDL audio at " + std::to_string((*device)->sample_rate()) +
                      " Hz");
    return std::move(device).value();
}

}  // namespace client
