/*
 * Keeps one clock per voice in a map keyed by id. A voice stays there until `advance` finds it at
 * its clip's end or `stop` erases it, so presence in the map is what `active` reports, and calls
 * for an id already gone change nothing or return 0 or null.
 */
#include "engine/audio/silent_audio_backend.h"

#include <cmath>

namespace engine {

void SilentAudioBackend::start(VoiceId id, const Voice& voice) {
    voices_[id] = {voice, 0, false};
}

void SilentAudioBackend::set_paused(VoiceId id, bool paused) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::set_volume(VoiceId id, float volume, bool muted) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.voice.volume = volume;
        it->second.voice.muted = muted;
    }
}

void SilentAudioBackend::set_pitch(VoiceId id, float pitch) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.voice.pitch = pitch;
}

void SilentAudioBackend::set_loop(VoiceId id, bool loop) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.voice.loop = loop;
}

double SilentAudioBackend::time(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0 : it->second.time;
}

const SilentAudioBackend::VoiceState* SilentAudioBackend::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioBackend::advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        // A voice without a clip has length 0, so the next advance erases it, even while paused.
        double length = v.voice.clip ? v.voice.clip->length : 0;
        if (!v.paused) v.time += seconds * v.voice.pitch;
        if (v.time < length) {
            ++it;
        } else if (v.voice.loop && length > 0) {
            // fmod keeps the overshoot and copes with several laps in one step: 2.5 in a clip of
            // length 2 becomes 0.5.
            v.time = std::fmod(v.time, length);
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

}  // namespace engine
