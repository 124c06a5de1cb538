// The desktop mixer: what the speakers get from the engine's voices, and the game's view of
// those voices staying the same as in headless runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/mixing_audio_backend.h"
#include "client/sdl_audio_device.h"
#include "client/voice_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace {

constexpr int kRate = 1000;  // a small rate keeps buffers short and sample times exact

std::shared_ptr<const engine::AudioClip> constant_clip(double length, float level = 0.5f) {
    return std::make_shared<engine::AudioClip>(
        engine::AudioClip::generated("tone", length, [level](double) { return level; }));
}

float limited(float sum) {
    return std::tanh(sum * client::VoiceMixer::kMasterVolume);
}

std::vector<float> mix(client::VoiceMixer& mixer, int frames, int channels = 2) {
    std::vector<float> out(std::size_t(frames) * channels, 99.0f);
    mixer.mix(out.data(), frames, channels, kRate);
    return out;
}

engine::Voice voice(std::shared_ptr<const engine::AudioClip> clip, float volume = 1,
                    float pitch = 1, bool loop = false) {
    engine::Voice v;
    v.clip = std::move(clip);
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

TEST(VoiceMixer, VolumeMuteAndPauseShapeEveryChannel) {
    client::VoiceMixer mixer;
    auto out = mix(mixer, 4);
    for (float s : out) EXPECT_EQ(s, 0.0f);  // silence overwrites whatever the buffer held

    mixer.add(1, voice(constant_clip(1), 0.5f));
    out = mix(mixer, 4);
    for (float s : out) EXPECT_FLOAT_EQ(s, limited(0.25f));

    mixer.set_volume(1, 0.5f, /*muted=*/true);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.0f);
    mixer.set_volume(1, 1.0f, false);
    mixer.set_paused(1, true);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.0f);
    mixer.set_paused(1, false);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[1], limited(0.5f));
}

TEST(VoiceMixer, ClipsEndAtTheirLengthAtThePitchUnlessLooping) {
    client::VoiceMixer mixer;
    mixer.add(1, voice(constant_clip(0.010), 1, /*pitch=*/2));  // 10 ms at double speed: 5 ms
    mixer.add(2, voice(constant_clip(0.004), 1, 1, /*loop=*/true));
    auto out = mix(mixer, 20, 1);
    EXPECT_FLOAT_EQ(out[4], limited(1.0f));
    EXPECT_FLOAT_EQ(out[5], limited(0.5f));  // the first voice has ended, the loop goes on
    EXPECT_FLOAT_EQ(out[19], limited(0.5f));
    mixer.remove(2);
    EXPECT_FLOAT_EQ(mix(mixer, 1, 1)[0], 0.0f);
}

TEST(VoiceMixer, LoudSumsAreBentBelowFullScale) {
    client::VoiceMixer mixer;
    for (engine::VoiceId id = 1; id <= 8; ++id) mixer.add(id, voice(constant_clip(1, 1.0f)));
    float s = mix(mixer, 1)[0];
    EXPECT_GT(s, 0.99f);
    EXPECT_LT(s, 1.0f);
}

TEST(MixingAudioBackend, GameSideTimingMatchesHeadlessAndEndedVoicesLeaveTheMixer) {
    auto mixer = std::make_shared<client::VoiceMixer>();
    client::MixingAudioBackend backend(mixer);
    backend.start(1, voice(constant_clip(1.0)));
    backend.start(2, voice(constant_clip(1.0), 1, 1, /*loop=*/true));
    backend.advance(0.6);
    EXPECT_TRUE(backend.active(1));
    EXPECT_NEAR(backend.time(1), 0.6, 1e-9);
    backend.advance(0.6);
    EXPECT_FALSE(backend.active(1));
    EXPECT_FALSE(mixer->contains(1));
    EXPECT_TRUE(backend.active(2));
    EXPECT_NEAR(backend.time(2), 0.2, 1e-9);
    backend.stop(2);
    EXPECT_FALSE(mixer->contains(2));
}

TEST(MixingAudioBackend, AnAudioSourceOfTheWorldIsHeard) {
    engine::World world;
    auto mixer = std::make_shared<client::VoiceMixer>();
    world.service<engine::AudioSystem>().set_backend(
        std::make_unique<client::MixingAudioBackend>(mixer));
    auto& source = world.create_object("Music").add_component<engine::AudioSource>();
    source.set_clip(constant_clip(2.0, 0.4f));
    source.set_volume(0.5f);
    world.step(1.0f / 60);
    ASSERT_TRUE(source.is_playing());
    EXPECT_FLOAT_EQ(mix(*mixer, 1)[0], limited(0.2f));

    source.set_mute(true);  // changes reach the voice already playing
    EXPECT_FLOAT_EQ(mix(*mixer, 1)[0], 0.0f);
    source.set_mute(false);
    source.stop();
    EXPECT_FLOAT_EQ(mix(*mixer, 1)[0], 0.0f);
}

// The samples of a raw float file from its first one that is not silence.
std::vector<float> samples_after_silence(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0; });
    return {first, samples.end()};
}

// SDL's file-writing driver stands in for speakers: what the mixer makes must reach it.
TEST(SdlAudioDevice, TheDeviceThreadPlaysTheMixersVoices) {
    test_support::TempFolder folder;
    const auto file = folder.path() / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    auto mixer = std::make_shared<client::VoiceMixer>();
    mixer->add(1, voice(constant_clip(10, 0.5f), 1, 1, /*loop=*/true));
    std::vector<float> played;
    {
        auto device = client::SdlAudioDevice::open(mixer);
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            unsetenv(name);
        ASSERT_TRUE(device) << device.error();
        // The device thread writes silence until the device is started: wait for 1024 of the
        // mixer's samples after it.
        ASSERT_TRUE(test_support::wait_for([&] {
            played = samples_after_silence(file);
            return played.size() >= 1024;
        })) << "the device thread wrote none of the mixer's samples";
    }
    for (std::size_t i = 0; i < 1024; ++i) ASSERT_FLOAT_EQ(played[i], limited(0.5f)) << i;
}

}  // namespace
