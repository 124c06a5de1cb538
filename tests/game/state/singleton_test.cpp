// The single game-data store: created once on demand, found when a scene holds it, refused
// after it was destroyed at shutdown.
#include <gtest/gtest.h>

#include "state_world.h"

namespace {

using game::GameDataManager;
using state_test::StateWorld;

using SingletonTest = StateWorld;

// Follows the one game-data store of a world through its life: creation on request, discovery of
// one that a scene already holds, and refusal once it has been destroyed. Each test asks through
// Instance and then inspects the world's objects and the log. Whether the store is gone for good
// is remembered per world, so ending one world must not affect another.
constexpr const char* kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopenning the scene might fix it.";
// The tests count log entries by these texts, so they have to match the logged wording letter for
// letter, spaces and spelling included.
constexpr const char* kDestroyed =
    "[Singleton] Instance 'GameDataManager' already destroyed on application quit. Won't "
    "create again - returning null.";

TEST_F(SingletonTest, CreatedOnceOnItsOwnObjectAndSurvivesSceneLoads) {
    GameDataManager* first = GameDataManager::Instance(world());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name, "(singleton) GameDataManager");
    EXPECT_TRUE(first->object().persistent());
    EXPECT_EQ(GameDataManager::Instance(world()), first);

    world().unload_scene_objects();
    world().step(1.0f / 60);
    EXPECT_EQ(GameDataManager::Instance(world()), first);
    EXPECT_EQ(world().find_objects_of_type<GameDataManager>().size(), 1u);
    // Both messages begin with this tag, so its absence rules out either of them.
    EXPECT_FALSE(engine::Log::contains("[Singleton]"));
}

TEST_F(SingletonTest, UsesTheStoreAScenePlacedAndCreatesNone) {
    auto& placed = world().create_object("Data").add_component<GameDataManager>();
    EXPECT_EQ(GameDataManager::Instance(world()), &placed);
    EXPECT_EQ(world().find("(singleton) GameDataManager"), nullptr);
}

// The conflict is only reported: the first store is handed out, and both components stay in the
// world.
TEST_F(SingletonTest, TwoStoresInTheScenesLogTheErrorAndKeepTheFirstFound) {
    auto& first = world().create_object("A").add_component<GameDataManager>();
    world().create_object("B").add_component<GameDataManager>();
    EXPECT_EQ(GameDataManager::Instance(world()), &first);
    EXPECT_EQ(engine::Log::count(kTooMany), 1u);
    EXPECT_EQ(world().find_objects_of_type<GameDataManager>().size(), 2u);
}

TEST_F(SingletonTest, AfterTheStoreIsDestroyedNothingIsHandedOutOrCreated) {
    world().destroy(GameDataManager::Instance(world())->object());
    world().step(1.0f / 60);
    EXPECT_TRUE(GameDataManager::ApplicationIsQuitting(world()));
    // Instance is called directly because the fixture's store() dereferences the result, which is
    // null from here on. Each request logs its own message, so the two calls account for the count
    // of 2.
    EXPECT_EQ(GameDataManager::Instance(world()), nullptr);
    EXPECT_EQ(GameDataManager::Instance(world()), nullptr);
    EXPECT_EQ(engine::Log::count(kDestroyed), 2u) << "one warning per request";
    EXPECT_TRUE(world().find_objects_of_type<GameDataManager>().empty());
}

TEST_F(SingletonTest, EachWorldHasItsOwnStoreAndShutdownEndsOnlyItsOwn) {
    GameDataManager* mine = GameDataManager::Instance(world());
    // The inner scope ends the second world, and its store with it, while this one lives on. Both
    // worlds share the same preferences, so only the store objects and the quitting state are
    // separate.
    ASSERT_NE(mine, nullptr);
    {
        engine::World other;
        other.set_preferences(prefs_);
        GameDataManager* theirs = GameDataManager::Instance(other);
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine);
        EXPECT_EQ(&theirs->world(), &other);
    }
    EXPECT_FALSE(engine::Log::contains(kDestroyed));
    EXPECT_FALSE(GameDataManager::ApplicationIsQuitting(world()))
        << "another World shutting down leaves this one's store alone";
    EXPECT_EQ(GameDataManager::Instance(world()), mine);
}

}  // namespace
