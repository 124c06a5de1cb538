// CameraController: a pinch that only raises and lowers a camera between two heights while the
// camera keeps looking at a fixed point (where its target stood when it started).
// Main thread, in the tick.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/mapscreen/pinch_delta.h"

namespace game {

class CameraController : public engine::Component {
  public:
    float perspectiveZoomSpeed = 0.5f;
    engine::Ref<engine::SceneObject> thisCamera;
    engine::Ref<engine::SceneObject> traget;  // the point looked at, read at start
    float maxpositionY = 15;                  // the lower height limit
    float minpositionY = 69;                  // the upper height limit

    void start() override;
    void update() override;

  private:
    engine::Vec3 tragetPos{0, 0, 0};
    PinchDelta pinch_;
};

}  // namespace game
