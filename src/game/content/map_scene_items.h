// The map scene's items: the lure and magic-boots templates, the two steps of the lure's
// announcement over the map, and the scene references the map screen controller's lure and
// boots need (the camera, the map, the avatar's PlayerController, the feed, the spawn effect
// and the boots sound). Main thread, while the map scene is built, after the heads-up display,
// the map, the avatar's reach and the camera; a scene without the map screen
// controller gets only the templates.
#pragma once

namespace engine {
class World;
}  // namespace engine

namespace game {

class CameraOrbit;
class LocationManager;

void build_map_scene_items(engine::World& world, CameraOrbit& camera, LocationManager& feed);

}  // namespace game
