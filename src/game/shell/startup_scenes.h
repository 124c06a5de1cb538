// The two start-up scenes, assembled in code and registered with the scene manager:
//   "SplashScene"  the first scene of a run: the game's title, the UISplash component and the
//                  panel that shows the system's permission question while one is out;
//   "LodingScene"  the loading screen: the title, a progress bar and BootstrapAsyncLoad, which
//                  brings up "MapScene" behind it.
// Built on the main thread when each scene loads.
#pragma once

#include <string_view>

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

inline constexpr std::string_view kSplashSceneName = "SplashScene";

void register_startup_scenes(engine::SceneManager& scenes);
void build_splash_scene(engine::World& world);
void build_loading_scene(engine::World& world);

}  // namespace game
