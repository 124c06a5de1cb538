// SpriteCaption: a label that names the picture its parent's Image shows, for controls whose
// picture changes with their state (the AR pet's pause control: "Pause" while the dinosaur
// moves, "Play" while it stands frozen). Main thread, in the late tick.
#pragma once

#include "engine/component.h"

namespace game {

class SpriteCaption : public engine::Component {
  public:
    void late_update() override;
};

}  // namespace game
