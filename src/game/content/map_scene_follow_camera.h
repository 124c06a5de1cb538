// MapSceneFollowCamera: keeps the map camera behind (south of) and above the avatar, looking at
// it. Main thread, late tick, after the avatar has moved for the frame.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace game {

class MapSceneFollowCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    // From the target, world units: low enough that the sky shows above the far streets.
    engine::Vec3 offset{0, 26, -52};

    void late_update() override;
};

}  // namespace game
