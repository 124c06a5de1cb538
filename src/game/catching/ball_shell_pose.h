// BallShellPose: shows what the ball's animator states mean on its two shell halves: "Open"
// swings the top shell back, "Close" and "Shut" keep it shut, and on the ball clone "Wobble"
// rocks the whole ball from side to side while the dinosaur struggles inside, "Burst" throws
// the top shell open. Reads the Animator on its own object each late tick. Main thread.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class BallShellPose : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> topShell;  // turned about its local x by the open angle
    bool rocks = false;  // the clone rocks; the thrown ball's own turn belongs to its flight

    void late_update() override;
};

}  // namespace game
