// The map screen's interface: the canvas "MapScreenCanvas" with the UIMapController, the
// heads-up display (coins, balls, the lure and boots buttons, shop, collection, settings, menu,
// the coin video) and every panel the controller switches: main menu, collection, settings,
// shop with its boxes, prompts, no-GPS prompt, warning, rate prompt, trophy, not-enough-coins
// and the reward badges. Each button is bound to its operation by name. The controller's music
// and effects sources are the scene's sound manager's. Main thread, while the map scene is
// built, after its sound manager.
#pragma once

namespace engine {
class World;
}

namespace game {

class UIMapController;

UIMapController& build_map_scene_hud(engine::World& world);

}  // namespace game
