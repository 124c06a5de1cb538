// The pieces of the map screen's interface (map_scene_hud.h), each filling in the controller's
// references for the objects it makes. Main thread, while the map scene is built.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
class SceneObject;
class World;
}  // namespace engine

namespace game {

class UIMapController;

// The clip registered under `name`, or a short silent stand-in where no sound was made for it.
std::shared_ptr<const engine::AudioClip> clip_or_silent(engine::World& world, const char* name);

void build_hud(engine::SceneObject& canvas, UIMapController& map);
void build_menu_panels(engine::SceneObject& canvas, UIMapController& map);
void build_prompts(engine::SceneObject& canvas, UIMapController& map);
void build_shop(engine::SceneObject& canvas, UIMapController& map);

}  // namespace game
