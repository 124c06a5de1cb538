// Canvas: the root of a screen-space interface. Its widgets are laid out in canvas units that
// are scaled to the screen from a reference resolution, matching the width, the height or a
// blend (`match_width_or_height` 0 = width, 1 = height, as in a log-scale blend). Canvases with
// a higher `sort_order` are drawn over, and hit before, the others. A canvas inside another one
// is part of the outer one's hierarchy. Main thread; the client draws it between frames.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Canvas : public Component {
  public:
    Vec2 reference_resolution{1080, 1920};
    float match_width_or_height = 0;
    int sort_order = 0;

    float scale_factor() const;  // screen pixels per canvas unit
    bool is_root() const;        // no canvas above it

    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
