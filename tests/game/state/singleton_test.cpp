// The single game-data store: created once on demand, found when a scene holds it, refused
// after it was destroyed at shutdown.
#include <gtest/gtest.h>

#include "state_world.h"

namespace {

using game::GameDataManager;
using state_test::StateWorld;

using SingletonTest = StateWorld;

constexpr const char* kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopenning the scene might fix it.";
constexpr const char* kDestroyed =
    "[Singleton] Instance 'GameDataManager' already destroyed on application quit. Won't "
    "create again - returning null.";

TEST_F(SingletonTest, CreatedOnceOnItsOwnObjectAndSurvivesSceneLoads) {
    GameDataManager* first = GameDataManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name, "(singleton) GameDataManager");
    EXPECT_TRUE(first->object().persistent());
    EXPECT_EQ(GameDataManager::Instance(), first);

    world().unload_scene_objects();
    world().step(1.0f / 60);
    EXPECT_EQ(GameDataManager::Instance(), first);
    EXPECT_EQ(world().find_objects_of_type<GameDataManager>().size(), 1u);
    EXPECT_FALSE(engine::Log::contains("[Singleton]"));
}

TEST_F(SingletonTest, UsesTheStoreAScenePlacedAndCreatesNone) {
    auto& placed = world().create_object("Data").add_component<GameDataManager>();
    EXPECT_EQ(GameDataManager::Instance(), &placed);
    EXPECT_EQ(world().find("(singleton) GameDataManager"), nullptr);
}

TEST_F(SingletonTest, TwoStoresInTheScenesLogTheErrorAndKeepTheFirstFound) {
    auto& first = world().create_object("A").add_component<GameDataManager>();
    world().create_object("B").add_component<GameDataManager>();
    EXPECT_EQ(GameDataManager::Instance(), &first);
    EXPECT_EQ(engine::Log::count(kTooMany), 1u);
    EXPECT_EQ(world().find_objects_of_type<GameDataManager>().size(), 2u);
}

TEST_F(SingletonTest, AfterTheStoreIsDestroyedNothingIsHandedOutOrCreated) {
    world().destroy(GameDataManager::Instance()->object());
    world().step(1.0f / 60);
    EXPECT_TRUE(GameDataManager::ApplicationIsQuitting());
    EXPECT_EQ(GameDataManager::Instance(), nullptr);
    EXPECT_EQ(GameDataManager::Instance(), nullptr);
    EXPECT_EQ(engine::Log::count(kDestroyed), 2u) << "one warning per request";
    EXPECT_TRUE(world().find_objects_of_type<GameDataManager>().empty());
}

TEST_F(SingletonTest, WorldShutdownEndsTheStore) {
    ASSERT_NE(GameDataManager::Instance(), nullptr);
    world_.reset();
    EXPECT_EQ(GameDataManager::Instance(), nullptr);
    EXPECT_TRUE(engine::Log::contains(kDestroyed));

    GameDataManager::reset_for_tests();
    EXPECT_EQ(GameDataManager::Instance(), nullptr) << "no World, nothing to create it in";
    EXPECT_TRUE(engine::Log::contains("[Singleton] No World is running"));
}

}  // namespace
