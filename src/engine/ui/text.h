// Text: a label: its string, font size in canvas units, colour and alignment in its rectangle.
// Main thread; the client draws it between frames.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    std::string text;
    float font_size = 28;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace engine
