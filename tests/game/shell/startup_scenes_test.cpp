// The start-up scenes: the splash's layout figures and its two permission questions in order
// whatever the answers, and the loading screen's bar, its one advert and the map's activation.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/scene_manager.h"
#include "game/ads/ads_world.h"
#include "game/content/map_scene.h"
#include "game/shell/bootstrap_async_load.h"
#include "game/shell/startup_scenes.h"
#include "game/shell/ui_splash.h"
#include "game/state/player_prefs_key.h"
#include "platform/permissions/settings_permission_service.h"
#include "platform/system_devices.h"

namespace {

using game::BootstrapAsyncLoad;
using platform::PermissionAnswer;

const std::string kLocation(platform::kLocationPermission);
const std::string kCamera(platform::kCameraPermission);

// Permissions granted before the run started: nothing is asked.
class AlreadyGranted : public platform::PermissionService {
  public:
    bool HasUserAuthorizedPermission(const std::string&) const override { return true; }
    void RequestUserPermission(const std::string& p, AnswerCallback) override {
        asked.push_back(p);
    }
    std::string asking() const override { return ""; }
    std::vector<std::string> asked;
};

class StartupScenes : public ads_test::AdsWorld {
  protected:
    StartupScenes() {
        auto& scenes = world().service<engine::SceneManager>();
        game::register_startup_scenes(scenes);
        // The map scene's contents are not what these tests look at.
        scenes.register_scene(std::string(game::kMapSceneName), [](engine::World&) {});
        scenes.scene_loaded.subscribe([this](const std::string& name) {
            loaded.emplace_back(world().time().frame_count, name);
        });
    }
    void start_splash() {
        world().service<engine::SceneManager>().load(std::string(game::kSplashSceneName));
    }
    // The frame in which `scene` became active, -1 when it did not.
    std::int64_t frame_of(const std::string& scene) const {
        for (const auto& [frame, name] : loaded)
            if (name == scene) return frame;
        return -1;
    }
    BootstrapAsyncLoad* loader() { return world().find_object_of_type<BootstrapAsyncLoad>(); }
    float fill() { return loader()->progressbar->fill_amount(); }

    std::vector<std::pair<std::int64_t, std::string>> loaded;
};

TEST_F(StartupScenes, BannerEstimateFromTheScreensDensity) {
    EXPECT_NEAR(game::UISplash::EstimateBannerHeight(1080, 1920, 480), 3 * 50 * 480 / 1080.0f,
                1e-3);  // 66.67: a tall screen has a 50-unit banner
    // 800 pixels at 320 dpi are 400 units: not more than 400, so the small banner.
    EXPECT_NEAR(game::UISplash::EstimateBannerHeight(480, 800, 320), 2 * 30 * 480 / 480.0f, 1e-3);
}

TEST_F(StartupScenes, SplashRecordsTheScreenAndAsksLocationThenCameraWhateverTheAnswers) {
    world().screen().resize(1080, 1920);
    world().screen().dpi = 480;
    world().screen().safe_area = {0, 60, 1080, 1800};
    struct Case {
        std::set<std::string> denied;
    };
    for (const Case& c : {Case{{}}, Case{{kLocation}}, Case{{kLocation, kCamera}}}) {
        loaded.clear();
        auto service =
            std::make_shared<platform::SettingsPermissionService>(world(), c.denied, 0.5);
        world().service<platform::SystemDevices>().permissions = service;
        start_splash();
        world().step(1.0f / 60);
        EXPECT_EQ(game::PlayerPrefsKey::of(world()).SafeArea.y, 60);
        EXPECT_NEAR(game::PlayerPrefsKey::of(world()).BannerHeight, 66.67f, 0.01f);
        EXPECT_EQ(service->asking(), kLocation);
        engine::SceneObject* prompt = world().find("PermissionPrompt");
        ASSERT_NE(prompt, nullptr) << "the question is drawn";

        world().run_for(0.55);  // the location answer; the camera question follows
        EXPECT_EQ(service->asking(), kCamera);
        EXPECT_EQ(frame_of(std::string(game::kLoadingSceneName)), -1);
        world().run_for(0.6);
        EXPECT_NE(frame_of(std::string(game::kLoadingSceneName)), -1);
        EXPECT_EQ(engine::Log::contains("Permission " + kLocation + " not granted (denied)"),
                  c.denied.count(kLocation) > 0);
        EXPECT_EQ(engine::Log::contains("Permission " + kCamera + " not granted (denied)"),
                  c.denied.count(kCamera) > 0);
        world().run_for(2);  // on to the map, which ends the loading scene's held load
        EXPECT_EQ(world().active_scene(), game::kMapSceneName);
        world().service<platform::SystemDevices>().permissions.reset();
        engine::Log::clear_recent();
    }
}

TEST_F(StartupScenes, BothGrantedBeforeLoadsTheLoadingSceneInTheFirstTick) {
    auto granted = std::make_shared<AlreadyGranted>();
    world().service<platform::SystemDevices>().permissions = granted;
    start_splash();
    world().step(1.0f / 60);  // the splash is built and ticks once
    world().step(1.0f / 60);  // the load it asked for takes effect
    EXPECT_EQ(frame_of(std::string(game::kSplashSceneName)), 1);
    EXPECT_EQ(frame_of(std::string(game::kLoadingSceneName)), 2);
    EXPECT_TRUE(granted->asked.empty());
}

TEST_F(StartupScenes, BarRunsHalfASecondToFullWhenTheLoadIsAtOnceHeld) {
    world().service<engine::SceneManager>().set_loading_frames(1);
    world().service<engine::SceneManager>().load(std::string(game::kLoadingSceneName));
    world().step(1.0f / 60);
    ASSERT_NE(loader(), nullptr);
    world().step(1.0f / 60);
    EXPECT_EQ(loader()->fill_target(), 1) << "the load stands at 0.9 after one frame";
    // 2 units a second: 30 frames from 0 to 1, and the map only once the bar is full.
    int frames = 0;
    while (fill() < 1 && frames < 100) {
        EXPECT_EQ(frame_of(std::string(game::kMapSceneName)), -1);
        world().step(1.0f / 60);
        ++frames;
    }
    EXPECT_NEAR(frames, 29, 1);
    world().run_for(3.0 / 60);
    EXPECT_NE(frame_of(std::string(game::kMapSceneName)), -1);
    EXPECT_EQ(world().active_scene(), game::kMapSceneName);
}

TEST_F(StartupScenes, OneInterstitialAtTwentyPercentEvenWhenItIsReadyLate) {
    for (bool ready_early : {true, false}) {
        restart_at(state_test::local_date(2024, 3, 7));
        StartupScenes::loaded.clear();
        auto& scenes = world().service<engine::SceneManager>();
        game::register_startup_scenes(scenes);
        scenes.register_scene(std::string(game::kMapSceneName), [](engine::World&) {});
        // Early: loaded before the loading screen. Late: the ad arrives while the bar is past
        // 20 %, which a slow load keeps on screen long enough.
        config_.latency_s = ready_early ? 0.2 : 1.5;
        scenes.set_loading_frames(ready_early ? 3 : 300);
        auto& ads = start();
        world().run_for(ready_early ? 0.5 : 0.05);
        scenes.load(std::string(game::kLoadingSceneName));
        int shown_at_percent = -1;
        for (int frame = 0; frame < 600 && world().active_scene() != game::kMapSceneName; ++frame) {
            world().step(1.0f / 60);
            if (shown_at_percent < 0 && card_showing()) shown_at_percent = int(fill() * 100);
        }
        EXPECT_EQ(world().active_scene(), game::kMapSceneName) << "the advert holds nothing back";
        ASSERT_GE(shown_at_percent, 20) << ready_early;
        if (ready_early) {
            EXPECT_LE(shown_at_percent, 25);
        }
        EXPECT_TRUE(card_showing()) << "the map does not wait for the advert to close";
        close_card();
        world().run_for(3);
        EXPECT_FALSE(card_showing()) << "offered once";
        (void)ads;
    }
}

}  // namespace
