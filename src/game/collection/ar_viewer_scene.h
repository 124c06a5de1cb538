// The AR pet viewer of the map scene, assembled in code: its controls on a canvas of their own
// (the main controls, the photo panel, the help panel), its 3D set far below the map (a camera
// looking along +z, the camera picture's quad far behind the dinosaur, the dinosaur's holder, an
// audio source) with ARCameraControl and PetTouchControl, and UIARController switching between
// it and the map screen. Every AR dinosaur made from its template gets its touch reactions and
// is turned to face the viewer's camera and sized to fit its view. Main thread, while the map
// scene is built.
#pragma once

#include <string>

#include "engine/ref.h"

namespace engine {
class World;
}

namespace game {

class UIMapController;
class UIARController;
class ARCameraControl;
class PetTouchControl;

struct ArViewer {
    engine::Ref<UIARController> ar;
    engine::Ref<ARCameraControl> camera;
    engine::Ref<PetTouchControl> pet;
};

ArViewer build_ar_viewer(engine::World& world, UIMapController& map, const std::string& share_link);

}  // namespace game
