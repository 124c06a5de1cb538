// Particle effects: alive while their duration runs, looping until stopped, play on awake.
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "engine/world.h"

namespace {

TEST(ParticleEffect, LivesForItsDurationThenItsParticlesLifetime) {
    engine::World world;
    auto& o = world.create_object("fx");
    auto& fx = o.add_component<engine::ParticleEffect>();
    fx.duration = 3;
    world.step(1.0f / 60);  // plays on awake, in its first tick
    EXPECT_TRUE(fx.is_emitting());
    world.run_for(2);
    EXPECT_TRUE(fx.is_alive());
    world.run_for(2);  // 4 s after play: a check every 2 s removes it here
    EXPECT_FALSE(fx.is_alive());

    fx.particle_lifetime = 1;
    fx.play();
    world.run_for(3.5);
    EXPECT_FALSE(fx.is_emitting());
    EXPECT_TRUE(fx.is_alive());
    world.run_for(1);
    EXPECT_FALSE(fx.is_alive());
}

TEST(ParticleEffect, LoopsUntilStoppedAndDeactivationClearsIt) {
    engine::World world;
    auto& o = world.create_object("fx");
    auto& fx = o.add_component<engine::ParticleEffect>();
    fx.loop = true;
    fx.duration = 0.5f;
    world.run_for(10);
    EXPECT_TRUE(fx.is_alive());
    fx.stop();
    EXPECT_FALSE(fx.is_alive());
    fx.play();
    o.set_active(false);
    EXPECT_FALSE(fx.is_alive());
}

TEST(ParticleEffect, PlayOnAwakeCanBeSwitchedOffRightAfterAdding) {
    engine::World world;
    auto& o = world.create_object("marker");
    auto& fx = o.add_component<engine::ParticleEffect>();
    fx.play_on_awake = false;
    world.step(1.0f / 60);
    EXPECT_FALSE(fx.is_alive());
    fx.play();
    EXPECT_TRUE(fx.is_alive());
}

}  // namespace
