// The collection, the dinosaur info panel and the AR pet viewer of the map scene, assembled in
// code: the collection panel with one cell per kind (28, four to a row), the info panel with
// its other-app offer, the viewer's controls (main, photo, help) on a canvas of their own, and
// the viewer's 3D set (its camera, the camera picture's quad far behind the dinosaur, the
// dinosaur's holder) away from the map, all hidden. The map screen controller gets the
// collection and info panels; its collection button opens them. Main thread, while the map
// scene is built, after the map screen controller.
#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene_object.h"

namespace engine {
class World;
}

namespace game {

class UIMapController;
class UIDinoInfoPanelController;
class UIARController;
class ARCameraControl;
class PetTouchControl;

struct CollectionConfig {
    std::string share_link;  // the game's store page, put into shared photos
};

struct CollectionUi {
    engine::Ref<engine::SceneObject> DinoPanel;
    engine::Ref<UIDinoInfoPanelController> infoPanel;
    engine::Ref<UIARController> ar;
    engine::Ref<ARCameraControl> viewer;
    engine::Ref<PetTouchControl> pet;
};

CollectionUi build_collection_ui(engine::World& world, UIMapController& map,
                                 const CollectionConfig& config);

}  // namespace game
