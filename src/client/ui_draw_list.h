// UiDrawList: what the interface model shows this frame, as a flat list of shapes in drawing
// order (back first): root canvases by sort order (UiService::canvases), and inside each the
// hierarchy depth first, parents before children, as the hit test sees it. Only active objects
// with a RectTransform and enabled widgets appear. An Image is a rectangle of its colour (a
// named sprite gets rounded corners, as the art is not here), cut to its fill amount; the
// Image of a held button is shaded darker, and one of a button that is not interactable is
// faded. A RawImage with pixels is a picture. A Text is its string at its font size scaled to
// pixels. Main thread, between frames; the painter draws the list with ImGui.
#pragma once

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class RawImage;
class World;
}  // namespace engine

namespace client {

struct UiShape {
    enum class Kind { Box, Picture, Label };
    Kind kind = Kind::Box;
    engine::Rect rect;  // screen pixels, origin bottom left
    engine::Color color;

    // Box
    bool rounded = false;
    bool filled = false;  // only part of it shows
    engine::FillMethod fill_method = engine::FillMethod::Horizontal;
    int fill_origin = 0;
    bool fill_clockwise = true;
    float fill_amount = 1;

    // Picture
    const engine::RawImage* picture = nullptr;

    // Label
    std::string text;
    float font_pixels = 0;
    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter;
};

std::vector<UiShape> build_ui_draw_list(engine::World& world);

// The pixel rows at the top and at the bottom of a `width` x `height` screen that opaque,
// square-cornered boxes of `shapes` cover from edge to edge (a banner), so nothing drawn under
// them shows.
struct CoveredRows {
    int top = 0, bottom = 0;
};
CoveredRows covered_rows(const std::vector<UiShape>& shapes, int width, int height);

}  // namespace client
