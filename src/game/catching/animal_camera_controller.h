// AnimalCameraController: the gyroscope look of the catch camera. When it starts it turns the
// gyroscope on (sampling every 0.1 s); each frame while enabled it turns the camera against the
// phone's rotation rate and removes any roll. The camera background enables it only while the
// background is on. Main thread (start, tick).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class AnimalCameraController : public engine::Component {
  public:
    void start() override;
    void update() override;

  private:
    engine::Vec3 temp{0, 0, 0};
};

}  // namespace game
