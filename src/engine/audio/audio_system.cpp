/*
 * Gives out voice ids and passes voices to a replaceable backend, whose clocks a hook moves on in
 * the Input phase.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/silent_audio_backend.h"
#include "engine/world.h"

namespace engine {

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {
    hook_ = world_.add_phase_hook(FramePhase::Input,
                                  [this] { backend_->advance(world_.time().unscaled_delta_time); });
}

AudioSystem::~AudioSystem() {
    world_.remove_phase_hook(hook_);
}

void AudioSystem::set_backend(std::unique_ptr<AudioBackend> backend) {
    // Null puts a silent backend in place, so `backend_` is never left empty.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

VoiceId AudioSystem::start(const Voice& voice) {
    VoiceId id = next_id_++;
    backend_->start(id, voice);
    return id;
}

}  // namespace engine
