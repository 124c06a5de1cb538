// The object templates of the map's items, registered with the engine's Resources by the paths
// of item_paths.h:
//   "Props/Lure"     the lure dropped beside the avatar: a glowing orb on a post with sparkles
//   "PlayerMove"     the second avatar standing where magic boots were put on: a see-through
//                    figure on a ring
//   "Effects/Spawn"  the burst where a lured dinosaur appears and where boots are put on
// Main thread, once while the map scene is first built.
#pragma once

#include "game/mapscreen/item_paths.h"

namespace engine {
class World;
}

namespace game {

void register_item_templates(engine::World& world);

}  // namespace game
