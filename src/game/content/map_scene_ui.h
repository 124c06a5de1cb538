// The map scene's location interface: a canvas with the GPS banner (hidden above the top edge
// until the feed slides it in) and the no-location panel (hidden; the feed shows it at most
// once per run, its button closes it). Main thread, while the scene is built.
#pragma once

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game {

struct MapSceneUi {
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::Text> bannerText;
    engine::Ref<engine::SceneObject> panelNoGps;
};

MapSceneUi build_map_scene_ui(engine::World& world);

}  // namespace game
