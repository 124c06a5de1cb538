// The sound manager: one registered manager per scene, the map music's Christmas variant by
// the local date, the fading switch (its timing, the music switch, the volume it returns to)
// and one-shot effects overlapping each other and the music.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "sound_world.h"

namespace {

using game::SoundManager;
using sound_test::silent_clip;
using state_test::local_date;

using SoundManagerTest = sound_test::SoundWorld;

TEST_F(SoundManagerTest, OneManagerRegistersAndTheNextSceneRegistersItsOwn) {
    EXPECT_EQ(SoundManager::instance(world()), nullptr);
    SoundManager& first = add_manager("first");
    EXPECT_EQ(SoundManager::instance(world()), &first);

    // Held through a Ref because the object is destroyed in the next step; the Ref then tests
    // false, where a plain reference would dangle.
    engine::Ref<engine::SceneObject> second(&world().create_object("second"));
    second->add_component<SoundManager>();
    world().step(1.0f / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::instance(world()), &first);

    world().set_active_scene("MapScene");
    // Unloading destroys the first manager, and the registration must go with it, or the next
    // scene's manager would count as a second one.
    world().unload_scene_objects();
    EXPECT_EQ(SoundManager::instance(world()), nullptr);
    SoundManager& next = add_manager("next scene");
    EXPECT_EQ(SoundManager::instance(world()), &next);
}

TEST_F(SoundManagerTest, MapMusicTakesTheChristmasVariantInSeasonAtEachCall) {
    struct Case {
        int year, month, day;
        const char* clip;
    };
    // The season runs from 10 November to 10 January, both days included, and so crosses the
    // year's end. Both edges are tried with the day just outside them.
    const std::vector<Case> cases = {
        {2024, 11, 9, "BGMMap"},        {2024, 11, 10, "BGMMapChrist"},
        {2024, 12, 31, "BGMMapChrist"}, {2025, 1, 10, "BGMMapChrist"},
        {2025, 1, 11, "BGMMap"},        {2024, 7, 1, "BGMMap"},
    };
    SoundManager& sound = add_manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        set_local_time(local_date(c.year, c.month, c.day, 9));
        sound.PlayBGMMap();
        ASSERT_TRUE(sound.musicSource->clip());
        EXPECT_EQ(sound.musicSource->clip()->name, c.clip);
        EXPECT_TRUE(sound.musicSource->is_playing());
    }

    // Crossing into the season while the map music plays leaves it alone until the next call.
    set_local_time(local_date(2024, 11, 9, 23, 59, 50));
    sound.PlayBGMMap();
    // Takes the clock from 23:59:50 to 00:00:10 on 10 November, the first day of the season.
    world().run_for(20);
    EXPECT_EQ(sound.musicSource->clip()->name, "BGMMap");
    sound.PlayBGMMap();
    EXPECT_EQ(sound.musicSource->clip()->name, "BGMMapChrist");
}

TEST_F(SoundManagerTest, DirectSwitchesStartTheirClipFromTheBeginningEvenWithMusicOff) {
    SoundManager& sound = add_manager();
    // The music switch holds back only the fading PlayBGM; the direct calls below play regardless.
    store().set_MusicState(false);
    sound.PlayBGMCatch();
    world().run_for(2);
    EXPECT_NEAR(sound.musicSource->time(), 2, 0.05);
    // Asking again for the clip that is already playing rewinds it from 2 s to 0 instead of
    // letting it run on.
    sound.PlayBGMCatch();
    EXPECT_EQ(sound.musicSource->clip()->name, "BGMCatch");
    EXPECT_EQ(sound.musicSource->time(), 0);
    EXPECT_TRUE(world().call_operation("SoundManager.PlayBGMAR"));
    EXPECT_EQ(sound.musicSource->clip()->name, "BGMAR");
}

TEST_F(SoundManagerTest, FadingSwitchFadesOutOverASecondThenBringsTheNewClipBackUp) {
    SoundManager& sound = add_manager();
    engine::AudioSource& music = *sound.musicSource;
    music.set_volume(0.8f);
    sound.PlayBGMMap();
    world().step(1.0f / 60);
    sound.PlayBGM(sound.BGMAR);

    // Half of the one-second fade leaves half of 0.8.
    world().run_for(0.5);
    EXPECT_NEAR(music.volume(), 0.4f, 1e-3);
    EXPECT_EQ(music.clip()->name, "BGMMap");
    // Makes 59 frames of fade in all, one short of the second, so the old clip must still be on.
    world().run_for(29.0 / 60);
    EXPECT_EQ(music.clip()->name, "BGMMap");
    world().step(1.0f / 60);  // the fade reaches 1 s
    EXPECT_EQ(music.clip()->name, "BGMAR");
    EXPECT_TRUE(music.is_playing());
    // The new clip starts silent and needs another second to climb back to 0.8.
    EXPECT_EQ(music.volume(), 0);

    world().run_for(0.5);
    EXPECT_NEAR(music.volume(), 0.4f, 1e-2);
    world().run_for(0.5);
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);
    // Well past the end of the rise, to show that the volume neither overshoots nor starts another
    // fade.
    world().run_for(3);
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);
    EXPECT_EQ(music.clip()->name, "BGMAR");
}

TEST_F(SoundManagerTest, FadingSwitchWithoutAClipOrWithMusicOff) {
    SoundManager& sound = add_manager();
    engine::AudioSource& music = *sound.musicSource;
    music.set_volume(0.6f);

    store().set_MusicState(false);
    sound.PlayBGM(sound.BGMCatch);
    // Two seconds would be enough for a whole fade out and in, so a switch that was merely delayed
    // would show up here.
    world().run_for(2);
    EXPECT_FALSE(music.clip());

    store().set_MusicState(true);
    sound.PlayBGM(sound.BGMCatch);  // nothing to fade from: starts at once
    EXPECT_EQ(music.clip()->name, "BGMCatch");
    EXPECT_TRUE(music.is_playing());
    EXPECT_FLOAT_EQ(music.volume(), 0.6f);

    // Now a clip is playing, and with the music off the call must leave both it and its volume
    // untouched.
    store().set_MusicState(false);
    sound.PlayBGM(sound.BGMAR);
    world().run_for(2);
    EXPECT_EQ(music.clip()->name, "BGMCatch");
    EXPECT_FLOAT_EQ(music.volume(), 0.6f);
}

TEST_F(SoundManagerTest, SwitchesDuringAFadeKeepTheVolumeTheMusicHadBefore) {
    SoundManager& sound = add_manager();
    engine::AudioSource& music = *sound.musicSource;
    music.set_volume(0.8f);
    sound.PlayBGMMap();

    // A second fading switch half-way takes over from the current volume, aims at the old one.
    sound.PlayBGM(sound.BGMAR);
    world().run_for(0.5);
    sound.PlayBGM(sound.BGMCatch);
    world().run_for(0.5);
    // The second fade starts from the 0.4 reached so far and takes a full second of its own, so
    // half-way it stands at 0.2. Starting again from 0.8 would give 0.4.
    EXPECT_NEAR(music.volume(), 0.2f, 1e-2);
    world().run_for(0.5 + 1.0 / 60);
    EXPECT_EQ(music.clip()->name, "BGMCatch");
    world().run_for(1.1);
    // The rise aims at the 0.8 from before the first fade, not at the 0.4 heard when the second
    // one began. Taking the current volume as the target would make the music quieter with each
    // interrupted switch.
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);

    // A direct switch ends the fade: its clip is heard at once, and the fade switches nothing.
    sound.PlayBGM(sound.BGMAR);
    world().run_for(0.5);
    // Comes while the volume is down at about 0.4, so the direct switch has to restore 0.8 itself
    // as well as drop the fade.
    sound.PlayBGMMap();
    EXPECT_EQ(music.clip()->name, "BGMMap");
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);
    // Longer than the rest of the abandoned fade and its rise, so a leftover switch to BGMAR would
    // be caught.
    world().run_for(3);
    EXPECT_EQ(music.clip()->name, "BGMMap");
    EXPECT_FLOAT_EQ(music.volume(), 0.8f);
}

TEST_F(SoundManagerTest, OneShotsOverlapEachOtherAndLeaveTheMusicPlaying) {
    SoundManager& sound = add_manager();
    auto click = silent_clip("click", 0.5);
    auto roar = silent_clip("roar", 1.0);
    sound.PlayBGMCatch();
    sound.playUIEfx(click);
    world().run_for(0.2);
    sound.playUIEfx(click);
    sound.playAnimalEfx(roar);
    sound.UIEFXSource->play_one_shot(click);  // screens also play on the source directly
    EXPECT_EQ(backend().size(), 5u);          // the music and four effects
    EXPECT_TRUE(sound.musicSource->is_playing());

    // At 0.6 s the first 0.5 s click has ended. The two clicks started at 0.2 s last until 0.7 s
    // and the roar until 1.2 s, which with the music makes four.
    world().run_for(0.4);  // the first click is over, the later ones still sound
    EXPECT_EQ(backend().size(), 4u);
    // At 1.6 s every effect is over and only the 60 s music clip remains.
    world().run_for(1.0);
    EXPECT_EQ(backend().size(), 1u);
    EXPECT_EQ(sound.musicSource->clip()->name, "BGMCatch");
    EXPECT_TRUE(sound.musicSource->is_playing());
}

// Uses a bare world instead of the fixture, which would register the clips and wire the sources.
// Each call must log what is missing and return without touching the unset source.
TEST(SoundManagerWiring, MissingClipsAndSourcesAreLoggedAndPlayNothing) {
    engine::Log::set_stderr_enabled(false);
    engine::Log::clear_recent();
    engine::World world;
    auto& sound = world.create_object("bare").add_component<SoundManager>();
    sound.use_registered_music();
    EXPECT_TRUE(engine::Log::contains("no clip \"BGMMapChrist\" is registered"));
    sound.PlayBGMMap();
    sound.playUIEfx(silent_clip("click", 0.5));
    EXPECT_TRUE(engine::Log::contains("musicSource is not set"));
    EXPECT_TRUE(engine::Log::contains("UIEFXSource is not set"));
    // Runs some frames afterwards, so that the manager's own update also copes with having no
    // sources.
    world.run_for(0.1);
}

}  // namespace
