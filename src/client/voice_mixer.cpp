/*
 * Sums the playing voices into the device's buffer and bends the total into range. The setters
 * find a voice by id under the lock and alter only its settings, so its play position carries on.
 * mix() holds the same lock while it reads the settings and advances the positions, so a change is
 * heard from the next mix on.
 */
#include "client/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace client {

// `f` runs with the lock held and must not call back into the mixer, since std::mutex is not
// recursive. An unknown id is ignored.
template <typename F>
void VoiceMixer::change(engine::VoiceId id, F&& f) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(id); it != voices_.end()) f(it->second);
}

void VoiceMixer::add(engine::VoiceId id, const engine::Voice& voice) {
    std::lock_guard lock(mutex_);
    // An id already in the table starts over: position 0, not paused.
    voices_[id] = Playing{voice};
}

void VoiceMixer::remove(engine::VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(id);
}

void VoiceMixer::set_paused(engine::VoiceId id, bool paused) {
    change(id, [&](Playing& p) { p.paused = paused; });
}

void VoiceMixer::set_volume(engine::VoiceId id, float volume, bool muted) {
    change(id, [&](Playing& p) {
        p.voice.volume = volume;
        p.voice.muted = muted;
    });
}

void VoiceMixer::set_pitch(engine::VoiceId id, float pitch) {
    change(id, [&](Playing& p) { p.voice.pitch = pitch; });
}

void VoiceMixer::set_loop(engine::VoiceId id, bool loop) {
    change(id, [&](Playing& p) { p.voice.loop = loop; });
}

bool VoiceMixer::contains(engine::VoiceId id) const {
    std::lock_guard lock(mutex_);
    return voices_.count(id) > 0;
}

void VoiceMixer::mix(float* out, int frames, int channels, int sample_rate) {
    // Voices are added onto the buffer, so it must start silent; a bad sample rate then also
    // yields silence.
    std::fill(out, out + std::size_t(frames) * channels, 0.0f);
    if (sample_rate <= 0 || channels <= 0) return;
    const double step = 1.0 / sample_rate;
    std::lock_guard lock(mutex_);
    for (auto& [id, p] : voices_) {
        const engine::AudioClip* clip = p.voice.clip.get();
        if (p.paused || !clip || clip->length <= 0) continue;
        // A muted voice still advances, so unmuting it picks up where it would have been.
        const float gain = p.voice.muted ? 0.0f : std::clamp(p.voice.volume, 0.0f, 1.0f);
        // Clip seconds per output frame: at 48000 Hz and pitch 2 each frame moves 2/48000 s.
        const double advance = step * std::clamp(p.voice.pitch, 0.0f, 3.0f);
        for (int f = 0; f < frames; ++f) {
            if (p.position >= clip->length) {
                if (!p.voice.loop) break;
                // The overshoot is kept so that loops do not drift: 2.01 s in a 2 s clip goes on
                // at 0.01.
                p.position = std::fmod(p.position, clip->length);
            }
            float s = gain * clip->sample_at(p.position);
            for (int c = 0; c < channels; ++c) out[f * channels + c] += s;
            p.position += advance;
        }
    }
    // tanh keeps a single quiet sound nearly as it is and bends loud sums below 1.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::tanh(out[i] * kMasterVolume);
}

}  // namespace client
