// The pieces of the map screen's interface (map_scene_hud.h), each filling in the controller's
// references for the objects it makes. Main thread, while the map scene is built.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class UIMapController;

void build_hud(engine::SceneObject& canvas, UIMapController& map);
void build_menu_panels(engine::SceneObject& canvas, UIMapController& map);
void build_prompts(engine::SceneObject& canvas, UIMapController& map);
void build_shop(engine::SceneObject& canvas, UIMapController& map);

}  // namespace game
