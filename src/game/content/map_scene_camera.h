// The map scene's camera and sky: the map camera ("MapCamera", tagged "MainCamera") orbiting the
// avatar, with the scene's values for its distances, tilts and zoom curve, and the time-of-day
// sky (SkyManager with five looks: sky colour, fog colour and the tint of the ground beyond
// the tiles). Main thread, while the map scene is built.
#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

class CameraOrbit;

CameraOrbit& build_map_scene_camera(engine::World& world, engine::SceneObject& avatar);

}  // namespace game
