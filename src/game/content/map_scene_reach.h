// The map scene's reach and taps: the avatar's "Player" collider that range volumes react to,
// the tap handler (PlayerController, with its tap marker), the supply points on the tile
// map's points of interest, and the templates they use. Called
// once from the map scene's assembly, after the avatar and the tile map exist. Main thread.
#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace map {
class TileMap;
}

namespace game {

inline constexpr float kAvatarReachRadius = 1;  // the avatar's own collider, world units

void build_map_scene_reach(engine::World& world, engine::SceneObject& avatar,
                           map::TileMap& tile_map);

}  // namespace game
