// The headless demo scene: what a run shows until the game's own scenes are assembled. A status
// line says, in plain words, that the game waits for GPS; a button in the middle of the screen
// shows and hides an info panel; keys and taps are answered in the log. The built-in demo script
// plays it. Main thread, built by the scene manager when the scene loads.
#pragma once

#include <string_view>

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr std::string_view kDemoSceneName = "HeadlessDemo";
// The preferences key counting demo runs in a data folder (a key of the demo only).
inline constexpr std::string_view kDemoRunsKey = "HeadlessDemo_Runs";

void register_demo_scene(engine::SceneManager& scenes);

// The script a headless run plays when it is given none.
std::string_view demo_script();

}  // namespace game
