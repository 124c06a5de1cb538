// Audio sources on the silent backend: clip ends, loops, pause, pitch, one-shots, volume
// changes reaching the voices, play-on-awake, and a volume fade through a tween.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::World;

// The length in seconds is what the timing checks rely on, and the samples are silence. Each call
// makes a new clip object, even for equal arguments.
std::shared_ptr<const AudioClip> clip(double length, const char* name = "clip") {
    return std::make_shared<const AudioClip>(AudioClip::silent(name, length));
}

struct AudioSourceTest : ::testing::Test {
    AudioSourceTest() {
        engine::Log::set_stderr_enabled(false);
        // Without this the source would start by itself on the first frame once it has a clip.
        // Tests here call play when they want sound.
        source.play_on_awake = false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    engine::SilentAudioBackend& backend() {
        // The cast is to a reference, so it throws std::bad_cast if the audio system runs on
        // another backend. The tests use it to look at the voices behind a source.
        return dynamic_cast<engine::SilentAudioBackend&>(
            world.service<engine::AudioSystem>().backend());
    }

    // Must be declared before the source, which refers to a component inside it.
    World world;
    AudioSource& source = world.create_object("speaker").add_component<AudioSource>();
};

TEST_F(AudioSourceTest, AClipStopsPlayingAfterItsLengthAndALoopKeepsGoing) {
    source.set_clip(clip(1.0));
    source.play();
    // 58 frames are 0.967 s, just inside the 1 s clip. Three more make 1.017 s, which ends it,
    // puts the time back to 0 and removes the voice from the backend.
    frames(58);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), 58.0 / 60, 1e-4);
    frames(3);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(backend().size(), 0u);

    source.set_clip(clip(0.5, "loop"));
    source.set_loop(true);
    source.play();
    // 2.2 s is four rounds of the 0.5 s clip and 0.2 s into the fifth.
    world.run_for(2.2);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), 0.2, 1e-3);
    source.set_loop(false);  // reaches the voice already playing
    // 0.2 + 0.35 is 0.55 s, past the end of the round in progress, where the clip now stops.
    world.run_for(0.35);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioSourceTest, PauseKeepsTheTimeAndUnpauseGoesOnFromIt) {
    source.set_clip(clip(1.0));
    source.play();
    world.run_for(0.3);
    source.pause();
    EXPECT_FALSE(source.is_playing());
    // Longer than the whole clip, so it would have ended if time still counted while paused.
    world.run_for(5.0);
    EXPECT_NEAR(source.time(), 0.3, 1e-4);
    source.unpause();
    world.run_for(0.5);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), 0.8, 1e-4);
    // From 0.8 s this reaches 1.05 s, so the clip ends as if it had never been paused.
    world.run_for(0.25);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsAndPitchChangesTheRate) {
    source.set_clip(clip(1.0));
    source.play();
    world.run_for(0.6);
    source.play();
    EXPECT_EQ(source.time(), 0);
    source.set_pitch(2);
    // At pitch 2 the clip runs twice as fast: 0.25 s of game time moves it by 0.5 s, and the next
    // 0.3 s by 0.6 s, past its end.
    world.run_for(0.25);
    EXPECT_NEAR(source.time(), 0.5, 1e-4);
    world.run_for(0.3);
    EXPECT_FALSE(source.is_playing());

    source.play();
    source.stop();
    EXPECT_FALSE(source.is_playing());
    source.set_pitch(-4);  // out of range is clamped
    EXPECT_EQ(source.pitch(), 0);
    source.set_volume(7);
    EXPECT_EQ(source.volume(), 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowVolumeAndStopWithTheSource) {
    source.set_clip(clip(3.0, "music"));
    source.set_volume(0.8f);
    source.play_one_shot(clip(0.5, "click"), 0.5f);
    source.play_one_shot(clip(0.5, "call"));
    EXPECT_FALSE(source.is_playing());  // one-shots are not the source's clip
    EXPECT_EQ(backend().size(), 2u);
    source.play();
    ASSERT_EQ(backend().size(), 3u);

    source.set_mute(true);
    source.set_volume(0.4f);
    std::vector<float> volumes;
    // This backend numbers its voices from 1 in the order they were started: click, call, then
    // music.
    for (engine::VoiceId id = 1; id <= 3; ++id) {
        const auto* v = backend().find(id);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->voice.muted);
        volumes.push_back(v->voice.volume);
    }
    // A one-shot's voice has the source's volume times its own scale, and a later volume change
    // reaches voices already playing: click is 0.4 × 0.5 = 0.2, call and music are 0.4. Muting is
    // a separate flag and leaves these numbers alone.
    EXPECT_EQ(volumes, (std::vector<float>{0.2f, 0.4f, 0.4f}));

    source.pause();
    // Twice the length of the one-shots, so they would be gone if the pause did not hold them.
    world.run_for(1.0);
    EXPECT_EQ(backend().size(), 3u);  // paused one-shots wait too
    source.unpause();
    world.run_for(0.6);
    EXPECT_EQ(backend().size(), 1u);  // the one-shots ended, the music plays on
    source.play_one_shot(clip(0.5, "click"));
    // Stopping ends the music and the one-shot just started with it.
    source.stop();
    EXPECT_EQ(backend().size(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    source.set_clip(clip(2.0, "map"));
    source.play();
    source.set_clip(source.clip());  // the same clip changes nothing
    EXPECT_TRUE(source.is_playing());
    // The old voice stops at once, and the new clip stays silent until play is called.
    source.set_clip(clip(2.0, "catch"));
    EXPECT_FALSE(source.is_playing());
    source.play();
    EXPECT_TRUE(source.is_playing());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnFirstFrameAndOnEachEnable) {
    auto& object = world.create_object("music");
    auto& music = object.add_component<AudioSource>();
    // This still works because play-on-awake waits for the first frame before it looks for a clip.
    music.set_clip(clip(10.0));  // set up after being added, as scene builders do
    frames(1);
    EXPECT_TRUE(music.is_playing());
    world.run_for(1.0);
    object.set_active(false);
    EXPECT_FALSE(music.is_playing());
    object.set_active(true);
    EXPECT_TRUE(music.is_playing());
    // Enabling starts the clip again from the beginning and does not go on from the second already
    // played.
    EXPECT_EQ(music.time(), 0);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileInactiveIsWarnedAboutAndDoesNothing) {
    source.play();
    source.play_one_shot(nullptr);
    source.set_clip(clip(1.0));
    source.object().set_active(false);
    source.play();
    // One warning for each refusal: no clip set, a null one-shot, and play on an inactive object.
    EXPECT_EQ(engine::Log::count("AudioSource on \"speaker\""), 3u);
    EXPECT_EQ(backend().size(), 0u);
}

TEST_F(AudioSourceTest, VolumeFadesThroughATweenToTheVoice) {
    auto& tweens = world.service<engine::Tweens>();
    source.set_clip(clip(5.0));
    source.play();
    bool faded = false;
    // Fades the volume from its current value to 0 over 1 s. Being linear, it must be at 0.5 after
    // half a second. Each step goes through set_volume, which passes it on to the voice.
    tweens
        .value(
            source, [&] { return source.volume(); }, [&](float v) { source.set_volume(v); }, 0,
            1.0f)
        .ease(engine::Ease::Linear)
        .on_complete([&] { faded = true; });
    world.run_for(0.5);
    EXPECT_NEAR(backend().find(1)->voice.volume, 0.5f, 1e-3f);
    world.run_for(0.5);
    EXPECT_TRUE(faded);
    // The 5 s clip outlasts the fade, so the voice still exists here, at volume 0.
    EXPECT_EQ(backend().find(1)->voice.volume, 0);
}

TEST_F(AudioSourceTest, ASwappedBackendDoesNotKnowTheOldVoices) {
    source.set_clip(clip(5.0));
    source.play();
    // The source's voice lived in the old backend, so the source counts as stopped until play
    // starts one in the new backend.
    world.service<engine::AudioSystem>().set_backend(
        std::make_unique<engine::SilentAudioBackend>());
    EXPECT_FALSE(source.is_playing());
    source.play();
    EXPECT_TRUE(source.is_playing());
}

TEST(AudioClips, RegistryAndSamples) {
    engine::Log::set_stderr_enabled(false);
    World world;
    auto& clips = world.service<engine::AudioClips>();
    auto added = clips.add(
        AudioClip::generated("tone", 0.5, [](double t) { return t < 0.25 ? 1.0f : -1.0f; }));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(clips.find("tone"), added.value());
    EXPECT_EQ(clips.find("none"), nullptr);
    EXPECT_FALSE(clips.add(AudioClip::silent("empty", 0)).ok());
    EXPECT_FALSE(clips.add(AudioClip::silent("", 1)).ok());
    // NaN compares false with everything, so a plain test for length <= 0 would let it through.
    EXPECT_FALSE(clips.add(AudioClip::silent("nan", std::nan(""))).ok());
    EXPECT_TRUE(engine::Log::contains("clip \"empty\" needs a length above 0 seconds"));

    const AudioClip& tone = *added.value();
    EXPECT_EQ(tone.sample_at(0.1), 1.0f);
    EXPECT_EQ(tone.sample_at(0.3), -1.0f);
    EXPECT_EQ(tone.sample_at(0.5), 0.0f);  // past the end
    // Four samples at 4 per second make 1 s, one every 0.25 s. Time 0.125 lies halfway between 0
    // and 1 and reads 0.5. Time 0.875 lies after the last sample, at 0.75 s, and keeps its value
    // of -1. Times outside the clip read 0.
    auto ramp = AudioClip::from_samples("ramp", 4, {0, 1, 0, -1});
    EXPECT_EQ(ramp.length, 1.0);
    EXPECT_FLOAT_EQ(ramp.sample_at(0.125), 0.5f);
    EXPECT_FLOAT_EQ(ramp.sample_at(0.875), -1.0f);
    EXPECT_EQ(ramp.sample_at(-0.1), 0.0f);
}

}  // namespace
