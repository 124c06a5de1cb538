// Removing finished particle effects: checked every two seconds from two seconds after start.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"
#include "game/shell/particle_destroy.h"

namespace {

using game::ParticleDestroy;

// Runs a small World past the check times and asks a Ref, which turns false once its object is
// destroyed, whether the effect's object is gone. ParticleScene wires an effect of a given length
// to the component under test before the first frame.
struct ParticleScene {
    explicit ParticleScene(float duration, bool loop = false) {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        auto& effect = burst->add_component<engine::ParticleEffect>();
        effect.duration = duration;
        effect.loop = loop;
        burst->add_component<ParticleDestroy>().particle = &effect;
    }

    engine::World world;
    engine::Ref<engine::SceneObject> burst{&world.create_object("burst")};
};

TEST(ParticleDestroyTest, AThreeSecondEffectGoesAtTheFourSecondCheck) {
    ParticleScene scene(3);
    // The effect ends at 3 seconds, between the checks at 2 and 4, so the object is still there at
    // 3.95 and gone by 4.05.
    scene.world.run_for(3.95);
    EXPECT_TRUE(scene.burst);
    scene.world.run_for(0.1);
    EXPECT_FALSE(scene.burst);
}

TEST(ParticleDestroyTest, ALoopingEffectStays) {
    ParticleScene scene(1, true);
    scene.world.run_for(10);
    EXPECT_TRUE(scene.burst);
}

TEST(ParticleDestroyTest, WithoutAnEffectTheObjectStaysAndTheChecksStop) {
    engine::Log::set_stderr_enabled(false);
    engine::Log::clear_recent();
    engine::World world;
    engine::Ref<engine::SceneObject> burst(&world.create_object("lonely"));
    auto& destroyer = burst->add_component<ParticleDestroy>();
    // Long enough for the checks at 2 and 4 seconds, so a single log line shows the report was not
    // repeated.
    world.run_for(5);
    EXPECT_TRUE(burst);
    EXPECT_EQ(engine::Log::count("\"lonely\": no particle effect to watch"), 1u);
    EXPECT_FALSE(destroyer.is_invoking("checkParticleisAlive"));
}

}  // namespace
