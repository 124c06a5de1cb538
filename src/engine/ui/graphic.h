// Graphic: the base of every drawn interface widget (labels, pictures, camera pictures): a
// colour tint and whether it catches pointer hits. The widget's rectangle is its object's
// RectTransform. Main thread; the client draws it between frames.
#pragma once

#include "engine/component.h"
#include "engine/render/color.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycast_target = true;  // hit by taps (and so blocks what lies behind it)
};

}  // namespace engine
