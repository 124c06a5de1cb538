// The catch screen in the map scene, assembled in code: the catch camera rig (the camera with
// its gyroscope look and camera background, the ball resting at the bottom centre of the view,
// the ball clone and the light beam), the dinosaur's place with its target circle, the ground
// trigger under everything a ball can reach, and the screen's canvas (catch_scene_ui.cpp).
// Everything of the rig sits on the "Catch" layer, which only the catch camera draws. Wired to
// the map screen's controller when the scene has one. Main thread, while the scene is built.
#pragma once

#include "engine/ref.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace game {

class UICatchController;

inline constexpr const char* kCatchLayer = "Catch";

// Builds the catch screen's canvas and fills the controller's panel fields.
void build_catch_screen_ui(engine::World& world, UICatchController& ui);
// The whole catch screen; the rig and the dinosaur's place start inactive.
UICatchController& build_catch_screen(engine::World& world);

}  // namespace game
