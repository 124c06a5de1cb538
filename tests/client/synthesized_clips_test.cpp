// The sounds made at start-up: every name the scenes look up is there and audible, music loops
// without a seam, and recorded clips are never replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/synthesized_clips.h"
#include "engine/audio/audio_clips.h"
#include "engine/world.h"

namespace {

TEST(SynthesizedClips, EveryNameIsRegisteredAudibleAndWithinFullScale) {
    engine::World world;
    auto& clips = world.service<engine::AudioClips>();
    auto names = client::synthesized_clip_names();
    // The count returned has to match the name list, so a name that is listed but not registered
    // fails here.
    ASSERT_EQ(client::register_synthesized_clips(clips), int(names.size()));
    for (const auto& name : {"BGMMap", "BGMMapChrist", "BGMCatch", "BGMAR", "ButtonClickAudio",
                             "GiveReward", "AnimalCall_1", "AnimalCall_28", "TouchAction_6"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    for (const auto& name : names) {
        auto clip = clips.find(name);
        // Stops before the samples are dereferenced, since a clip may exist without any.
        ASSERT_TRUE(clip && clip->samples) << name;
        const auto& s = *clip->samples;
        double energy = 0;
        float peak = 0;
        for (float v : s) {
            energy += double(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        // Root mean square: squaring keeps positive and negative samples from cancelling out, and
        // dividing by the count makes short and long clips comparable.
        EXPECT_GT(std::sqrt(energy / double(s.size())), 0.01) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
    }
}

TEST(SynthesizedClips, MusicEndsQuietlySoItsLoopHasNoSeam) {
    engine::World world;
    auto& clips = world.service<engine::AudioClips>();
    client::register_synthesized_clips(clips);
    for (const char* name : {"BGMMap", "BGMMapChrist", "BGMCatch", "BGMAR"}) {
        const auto& s = *clips.find(name)->samples;
        EXPECT_GT(clips.find(name)->length, 4.0) << name;
        // Only the last sample is checked. Near zero, it leaves no loud step at the point where
        // the clip ends.
        EXPECT_LT(std::abs(s.back()), 0.02f) << name;
    }
}

TEST(SynthesizedClips, KindsSoundDifferent) {
    engine::World world;
    auto& clips = world.service<engine::AudioClips>();
    client::register_synthesized_clips(clips);
    auto a = clips.find("AnimalCall_1"), b = clips.find("AnimalCall_2");
    // Compares the sample values through the pointers; comparing the pointers themselves would
    // pass even for two identical sounds.
    EXPECT_NE(*a->samples, *b->samples);
}

TEST(SynthesizedClips, RecordedClipsStaySilentPlaceholdersAreReplaced) {
    engine::World world;
    auto& clips = world.service<engine::AudioClips>();
    // Both clips must be in place before registration runs. This one carries samples and must come
    // back as the very same clip; the silent BGMCatch is there by name only and must gain samples.
    auto recorded = clips.add(engine::AudioClip::from_samples("BGMMap", 8000, {0.1f, 0.2f}));
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(clips.add(engine::AudioClip::silent("BGMCatch", 30)));
    client::register_synthesized_clips(clips);
    EXPECT_EQ(clips.find("BGMMap"), recorded.value());
    EXPECT_TRUE(clips.find("BGMCatch")->samples);
}

}  // namespace
