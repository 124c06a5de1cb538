// TurntableRotate: turns a model on show under a fixed camera. One finger (or the left mouse
// button) dragging around the model's screen position turns it about its own vertical axis by
// the swept angle; two fingers pinching tilt the camera and move it up and back within fixed
// limits; a compass picture follows the model's heading. Main thread, in the tick.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/mapscreen/pinch_delta.h"

namespace game {

class TurntableRotate : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> compass;         // turned with the model's heading
    engine::Ref<engine::SceneObject> thisCameraTran;  // the camera the pinch moves
    float perspectiveZoomSpeed = 0.5f;
    engine::Vec3 compassEulerAngles{0, 0, 0};
    // Camera limits; for X, height and Z the "max" value is the lower bound.
    float maxRotateX = 38, minRotateX = 62;
    float minRotateY = 176, maxRotateY = 180;
    float maxpositionY = 15, minpositionY = 69;
    float maxpositionZ = 9, minpositionZ = 16;

    void start() override;
    void update() override;

  private:
    float PointerAngle(engine::Vec2 pointer);  // degrees around the model on screen
    void BeginDrag(engine::Vec2 pointer);
    void ContinueDrag(engine::Vec2 pointer);
    void Pinch();

    engine::Quat originalRotation{1, 0, 0, 0};
    float startAngle = 0;
    PinchDelta pinch_;
};

}  // namespace game
