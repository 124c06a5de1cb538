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
    engine::Vec3 offset{0, 45, -45};  // from the target, world units

    void late_update() override;
};

}  // namespace game
