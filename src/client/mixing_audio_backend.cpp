/*
 * Sends each voice command to two places, the frame clock that answers active and time, and the
 * mixer that makes the sound. The ids in voices_ record what was added to the mixer, so advance
 * can find the voices the clock has ended.
 */
#include "client/mixing_audio_backend.h"

namespace client {

MixingAudioBackend::~MixingAudioBackend() {
    // The mixer is shared and may outlive this backend, so its voices are taken out here.
    for (auto id : voices_) mixer_->remove(id);
}

void MixingAudioBackend::start(engine::VoiceId id, const engine::Voice& voice) {
    clock_.start(id, voice);
    mixer_->add(id, voice);
    voices_.insert(id);
}

void MixingAudioBackend::stop(engine::VoiceId id) {
    clock_.stop(id);
    mixer_->remove(id);
    voices_.erase(id);
}

void MixingAudioBackend::set_paused(engine::VoiceId id, bool paused) {
    clock_.set_paused(id, paused);
    mixer_->set_paused(id, paused);
}

void MixingAudioBackend::set_volume(engine::VoiceId id, float volume, bool muted) {
    clock_.set_volume(id, volume, muted);
    mixer_->set_volume(id, volume, muted);
}

void MixingAudioBackend::set_pitch(engine::VoiceId id, float pitch) {
    clock_.set_pitch(id, pitch);
    mixer_->set_pitch(id, pitch);
}

void MixingAudioBackend::set_loop(engine::VoiceId id, bool loop) {
    clock_.set_loop(id, loop);
    mixer_->set_loop(id, loop);
}

// The clock moves first, so a clip that ends within this step leaves the mixer in the same call.
void MixingAudioBackend::advance(double seconds) {
    clock_.advance(seconds);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (clock_.active(*it)) {
            ++it;
        } else {
            mixer_->remove(*it);
            it = voices_.erase(it);
        }
    }
}

}  // namespace client
