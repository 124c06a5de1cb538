// Scene loads: the old scene goes (persistent objects stay), the new one is built and announced;
// background loads hold at 0.9 until activation is allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"

namespace {

// Drives the scene manager through a real world, 1/60 s at a time, and checks which objects exist
// after each step. The fixture registers three scenes whose builders create one object, named
// after the scene plus " root", so finding that object shows that the scene was built. A
// subscription appends each announced name to `loaded`, which records the order of loads. A load
// call only asks for the change, so the tests step the world before they look for its result.
struct Scenes {
    engine::World world;
    // Initialised from `world`, so `world` must stay declared above it.
    engine::SceneManager& manager = world.service<engine::SceneManager>();
    std::vector<std::string> loaded;

    Scenes() {
        engine::Log::set_stderr_enabled(false);
        // The builder captures `name` by value. It points to a string literal, so the builder can
        // run long after this loop has ended.
        for (const char* name : {"Splash", "LodingScene", "MapScene"})
            manager.register_scene(
                name, [name](engine::World& w) { w.create_object(std::string(name) + " root"); });
        manager.scene_loaded.subscribe([this](std::string name) { loaded.push_back(name); });
    }
    void step() { world.step(1.0f / 60); }
    bool has(const std::string& name) const { return world.find(name) != nullptr; }
};

TEST(SceneManager, LoadReplacesTheSceneAtTheNextFrameAndKeepsPersistentObjects) {
    Scenes s;
    ASSERT_TRUE(s.manager.load("Splash"));
    EXPECT_FALSE(s.has("Splash root"));  // not inside the caller's frame
    s.step();
    EXPECT_TRUE(s.has("Splash root"));
    EXPECT_EQ(s.world.active_scene(), "Splash");

    auto& store = s.world.create_object("GameDataManager");
    store.dont_destroy_on_load();
    s.world.create_object("splash leftover");
    // Turned on while Splash is active, so that the check below sees a real reset and not a value
    // that never changed.
    s.world.service<engine::RenderSettings>().fog = true;

    ASSERT_TRUE(s.manager.load("LodingScene"));
    s.step();
    EXPECT_FALSE(s.has("Splash root"));
    EXPECT_FALSE(s.has("splash leftover"));
    EXPECT_TRUE(s.has("GameDataManager"));
    EXPECT_TRUE(s.has("LodingScene root"));
    EXPECT_EQ(s.world.find("LodingScene root")->scene(), "LodingScene");
    EXPECT_FALSE(s.world.service<engine::RenderSettings>().fog);  // the new scene's own look
    EXPECT_EQ(s.loaded, (std::vector<std::string>{"Splash", "LodingScene"}));
}

TEST(SceneManager, AnUnknownSceneIsALoggedErrorAndChangesNothing) {
    Scenes s;
    s.manager.load("Splash");
    s.step();
    EXPECT_FALSE(s.manager.load("Nowhere"));
    // Even a refused load returns an object, already failed and done, so a caller that polls
    // is_done() doesn't wait forever.
    auto failed = s.manager.load_async("Nowhere");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->failed());
    EXPECT_TRUE(failed->is_done());
    s.step();
    s.step();
    EXPECT_TRUE(engine::Log::contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_TRUE(s.has("Splash root"));
    EXPECT_EQ(s.loaded, (std::vector<std::string>{"Splash"}));
}

TEST(SceneManager, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Scenes s;
    s.manager.load("LodingScene");
    s.step();
    auto load = s.manager.load_async("MapScene");
    // Must be cleared before the first step that could finish the load, since a load that is
    // allowed activates in the frame that reaches 0.9.
    load->allow_scene_activation = false;
    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        s.step();
        progress.push_back(load->progress());
    }
    const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6);
    EXPECT_FALSE(load->is_done());
    EXPECT_TRUE(s.has("LodingScene root"));
    EXPECT_FALSE(s.has("MapScene root"));

    // A load asked for meanwhile waits behind the held one.
    s.manager.load("Splash");
    s.step();
    EXPECT_EQ(s.world.active_scene(), "LodingScene");

    load->allow_scene_activation = true;
    // Only the held load finishes in this step. The queued Splash takes the next one, so MapScene
    // is active for a frame and is announced too.
    s.step();
    EXPECT_TRUE(load->is_done());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_TRUE(s.has("MapScene root"));
    EXPECT_FALSE(s.has("LodingScene root"));
    s.step();
    EXPECT_EQ(s.world.active_scene(), "Splash");
    EXPECT_EQ(s.loaded, (std::vector<std::string>{"LodingScene", "MapScene", "Splash"}));
}

TEST(SceneManager, ABackgroundLoadCanReachNinetyPercentAtOnce) {
    Scenes s;
    s.manager.set_loading_frames(1);
    auto load = s.manager.load_async("MapScene");
    EXPECT_FLOAT_EQ(load->progress(), 0);
    s.step();
    EXPECT_TRUE(load->is_done());  // allowed from the start: active in the same frame
    EXPECT_TRUE(s.has("MapScene root"));
}

}  // namespace
