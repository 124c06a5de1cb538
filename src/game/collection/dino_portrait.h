// DinoPortrait: fills the RawImage on its object with a kind's picture from DinoIcons the
// first time the object becomes active, so the collection's 56 cell pictures and 28 info
// pictures are drawn only once someone opens them. Main thread, on enable.
#pragma once

#include "engine/component.h"
#include "game/collection/figure_icon.h"

namespace game {

class DinoPortrait : public engine::Component {
  public:
    int kind_id = 0;
    IconStyle style = IconStyle::Colour;

    void on_enable() override;
};

}  // namespace game
