// FaceThePlayer: a map dinosaur turns to look at the player's avatar (the object tagged
// "Player") while it stands within kNear, at a beast's pace rather than at once, so a player
// walking up to one meets its face. Further away it keeps the heading it had. On the figure
// object of every map dinosaur; main thread, ticked.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game::models {

class FaceThePlayer : public engine::Component {
  public:
    static constexpr float kNear = 30;               // metres
    static constexpr float kDegreesPerSecond = 150;  // the fastest turn

    void update() override;

  private:
    engine::Ref<engine::SceneObject> player_;
};

}  // namespace game::models
