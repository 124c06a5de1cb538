// UIARController: the switch between the map screen and the AR pet viewer. `Init` (the info
// panel's AR button) hides the map's controls and camera and shows the viewer's controls and
// 3D set, whose components then load the dinosaur and start the camera picture; `EndAR` (the
// viewer's back button, after ARCameraControl::Back) hands the 3D set to the ads manager and
// brings the map back. Main thread: operations from buttons.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"

namespace game {

class UIMapController;

class UIARController : public engine::Component {
  public:
    engine::Ref<UIMapController> mapController;
    engine::Ref<engine::SceneObject> Panel_Map;  // the map screen's controls
    engine::Ref<engine::Camera> MainCamera;      // the map camera
    engine::Ref<engine::SceneObject> Panel_AR;   // the viewer's controls
    engine::Ref<engine::SceneObject> AR_Pet;     // the viewer's 3D set

    UIARController();  // binds "Init" and "EndAR"

    void Init();
    void EndAR();
};

}  // namespace game
