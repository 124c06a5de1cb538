/*
 * Plays one main clip and any overlapping one-shots for a scene object by driving voices in the
 * audio backend. The source keeps its own volume, mute, pitch and loop settings, passes them along
 * when a voice starts and pushes later changes to the voices it tracks, loop only to the main one.
 * A `voice_` of 0 means there is no main voice; a non-zero one may already have run out, so the
 * backend is asked. Disabling the component stops its voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
// Infinity takes the fallback too, not the nearest limit, so a non-finite volume or pitch leaves
// the current setting unchanged.
float clamp_finite(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

AudioSystem& AudioSource::audio() const {
    return world().service<AudioSystem>();
}

bool AudioSource::main_active() const {
    return voice_ != 0 && audio().backend().active(voice_);
}

void AudioSource::forget_finished_one_shots() {
    auto& backend = audio().backend();
    // Paused voices count as active, so they stay in the list and can be resumed.
    std::erase_if(one_shots_, [&](const OneShot& s) { return !backend.active(s.id); });
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again must not interrupt it.
    if (clip == clip_) return;
    if (voice_) audio().backend().stop(voice_);
    voice_ = 0;
    paused_ = false;
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    volume_ = clamp_finite(volume, 0, 1, volume_);
    push_volume();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    push_volume();
}

void AudioSource::push_volume() {
    if (!has_voices()) return;
    auto& backend = audio().backend();
    if (voice_) backend.set_volume(voice_, volume_, mute_);
    // With a volume of 0.8, a one-shot of scale 0.5 plays at 0.4.
    for (const auto& s : one_shots_) backend.set_volume(s.id, volume_ * s.scale, mute_);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (voice_) audio().backend().set_loop(voice_, loop_);
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = clamp_finite(pitch, 0, 3, pitch_);
    if (!has_voices()) return;
    auto& backend = audio().backend();
    if (voice_) backend.set_pitch(voice_, pitch_);
    for (const auto& s : one_shots_) backend.set_pitch(s.id, pitch_);
}

bool AudioSource::can_play(const AudioClip* clip, const char* what) const {
    const char* problem = !active_and_enabled() ? "cannot play while inactive"
                          : !clip               ? "without a clip"
                                                : nullptr;
    if (problem) Log::warning("AudioSource on \"" + object().name + "\": " + what + " " + problem);
    return problem == nullptr;
}

void AudioSource::play() {
    if (!can_play(clip_.get(), "play")) return;
    // The old main voice is stopped first; otherwise its id would be lost while it still sounded.
    // One-shots play on.
    if (voice_) audio().backend().stop(voice_);
    paused_ = false;
    voice_ = audio().start({clip_, volume_, mute_, pitch_, loop_});
}

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> clip, float volume_scale) {
    if (!can_play(clip.get(), "one-shot")) return;
    // Pruning here keeps the list from growing with voices that have run out.
    forget_finished_one_shots();
    float scale = clamp_finite(volume_scale, 0, 1, 1);
    one_shots_.push_back(
        {audio().start({std::move(clip), volume_ * scale, mute_, pitch_, false}), scale});
}

void AudioSource::pause() {
    if (!has_voices()) return;
    auto& backend = audio().backend();
    // A main voice that has run out must not set `paused_`, as there is nothing to resume.
    if (main_active()) {
        backend.set_paused(voice_, true);
        paused_ = true;
    }
    for (const auto& s : one_shots_) backend.set_paused(s.id, true);
}

void AudioSource::unpause() {
    paused_ = false;
    if (!has_voices()) return;
    auto& backend = audio().backend();
    if (voice_) backend.set_paused(voice_, false);
    for (const auto& s : one_shots_) backend.set_paused(s.id, false);
}

void AudioSource::stop() {
    if (!has_voices()) return;
    auto& backend = audio().backend();
    if (voice_) backend.stop(voice_);
    for (const auto& s : one_shots_) backend.stop(s.id);
    voice_ = 0;
    paused_ = false;
    one_shots_.clear();
}

bool AudioSource::is_playing() const {
    return !paused_ && main_active();
}

double AudioSource::time() const {
    return main_active() ? audio().backend().time(voice_) : 0;
}

void AudioSource::start() {
    has_started_ = true;
    if (play_on_awake && clip_) play();
}

// Later enables start the clip from its beginning, since `on_disable` stopped the earlier voice.
void AudioSource::on_enable() {
    // The first enable comes while the builder is still setting the source up; start() plays.
    if (has_started_ && play_on_awake && clip_) play();
}

void AudioSource::on_disable() {
    stop();
}

}  // namespace engine
