// AudioSource: a component that plays clips: one main clip (music, a looping call) and any
// number of overlapping one-shots (clicks, calls), all through the World's AudioSystem.
//
// `play` restarts the main clip from its beginning, cutting off what the source was playing;
// `play_one_shot` adds a voice and leaves the main clip alone. pause/unpause and stop act on the
// main clip and the one-shots together; volume, mute and pitch changes reach the voices already
// playing. `is_playing` and `time` speak of the main clip only, and a paused clip is not
// playing. With `play_on_awake` the clip starts when the source first starts and each time it
// is enabled again; disabling or destroying the source stops everything. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    bool play_on_awake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<const AudioClip> clip);  // a different clip stops the main one
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);  // clamped to 0..3

    void play();
    void play_one_shot(std::shared_ptr<const AudioClip> clip, float volume_scale = 1);
    void pause();
    void unpause();
    void stop();
    bool is_playing() const;
    double time() const;  // seconds into the main clip (kept while paused); 0 when none plays

    void start() override;
    void on_enable() override;
    void on_disable() override;

  private:
    struct OneShot {
        VoiceId id;
        float scale;
    };
    AudioSystem& audio() const;
    bool can_play(const AudioClip* clip, const char* what) const;  // logs why not
    bool main_active() const;
    void forget_finished_one_shots();
    bool has_voices() const { return voice_ != 0 || !one_shots_.empty(); }
    void push_volume();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1;
    VoiceId voice_ = 0;
    bool paused_ = false;
    bool has_started_ = false;
    std::vector<OneShot> one_shots_;
};

}  // namespace engine
