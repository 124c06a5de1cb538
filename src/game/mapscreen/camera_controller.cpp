/*
 * Changes the camera's height by the pinch first and aims it afterwards, so the view is right for
 * the new height.
 */
#include "game/mapscreen/camera_controller.h"

#include <algorithm>

#include "engine/world.h"

namespace game {

void CameraController::start() {
    if (engine::SceneObject* t = traget.get()) tragetPos = t->transform().position();
}

void CameraController::update() {
    engine::SceneObject* camera = thisCamera.get();
    if (!camera) return;
    const engine::Input& input = world().input();
    if (input.touch_count() >= 2) {
        pinch_.Measure(input);
        const float k = pinch_.deltaMagnitudediff * perspectiveZoomSpeed;
        engine::Vec3 p = camera->transform().position();
        // std::clamp needs the lower limit first, which here is maxpositionY. Fingers closing by
        // 20 pixels raise the camera by 10 units.
        p.y = std::clamp(p.y + k, maxpositionY, minpositionY);
        camera->transform().set_position(p);
    }
    camera->transform().look_at(tragetPos);
}

}  // namespace game
