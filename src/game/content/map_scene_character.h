// The player's character on the map: its touch reactions with their sounds and its walk, cast
// through the map camera. Main thread, while the map scene is built.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class CameraOrbit;

// `figure` is the object made from the player template; a figure without an animator (a build
// without models) gets nothing.
void add_map_scene_character(engine::SceneObject& figure, CameraOrbit& camera);

}  // namespace game
