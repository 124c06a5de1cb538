// GpsBannerLayout: keeps the GPS banner's rectangle reaching from the screen's top edge down to
// the foot of its visible strip, so the strip rests below the safe area's top and the top
// advert banner when shown (anchored y 0) and leaves the screen whole when hidden (y = its
// height). The advert's height arrives late and a window may be resized: each frame it
// re-measures, and a hidden banner stays exactly at its (new) height. On the banner's object;
// main thread, tick phase.
#pragma once

#include "engine/component.h"

namespace game {

class GpsBannerLayout : public engine::Component {
  public:
    float stripHeight = 120;  // canvas units: the visible strip at the banner's foot

    // Canvas units between the screen's top and the strip's top: the part of the screen above
    // the safe area plus the top advert banner's height.
    float TopInset() const;
    void Apply();

    void start() override { Apply(); }
    void update() override { Apply(); }
};

}  // namespace game
