// Image: a picture widget showing a sprite (by name; the client resolves it), tinted by its
// colour. A filled image shows only `fill_amount` of itself: from the left or right
// (Horizontal), the bottom or top (Vertical) or swept round its centre (Radial). Main thread;
// the client draws it between frames.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
  public:
    std::string sprite;  // empty: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 bottom, 1 top;
    // Radial: the start angle in quarter turns clockwise from the top (0..3).
    int fill_origin = 0;
    bool fill_clockwise = true;  // Radial only
    bool preserve_aspect = false;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);  // clamped to 0..1

  private:
    float fill_amount_ = 1;
};

}  // namespace engine
