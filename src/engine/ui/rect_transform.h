// RectTransform: the rectangle of an interface object, placed in its parent's rectangle (the
// nearest ancestor with a RectTransform, or the canvas, or the screen) by anchors, pivot,
// anchored position and size delta, the offsets form (offset_min / offset_max) being another
// view of the same values. Units are canvas units; `screen_rect` gives pixels (origin bottom
// left) with the canvas scale and the objects' own local scale applied (rotation is not). The
// rectangle of a root canvas's object is the whole screen, whatever its fields say.
// Main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/screen.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    Vec2 anchor_min{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};        // fraction of its own rectangle
    Vec2 anchored_position{0, 0};  // pivot from the anchors' reference point
    Vec2 size_delta{100, 100};     // size beyond the anchors' span

    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vec2 offset_min() const { return anchored_position - size_delta * pivot; }
    Vec2 offset_max() const { return anchored_position + size_delta * (Vec2(1) - pivot); }
    void set_offset_min(Vec2 offset);  // moves the lower-left corner only
    void set_offset_max(Vec2 offset);  // moves the upper-right corner only

    // Its own rectangle in canvas units, relative to its pivot.
    Rect rect() const;
    // Its rectangle in screen pixels.
    Rect screen_rect() const;
    // Where its pivot sits relative to the parent's pivot, in canvas units; setting it moves the
    // anchored position.
    Vec2 local_position() const;
    void set_local_position(Vec2 position);

    Canvas* canvas() const;  // the nearest canvas above or on its object

    // How a rectangle maps to the screen: pixels = origin + scale * point, with points in the
    // rectangle's own units measured from its pivot.
    struct Layout {
        Vec2 origin{0, 0};
        Vec2 scale{1, 1};
        Rect local;  // the rectangle in those units
    };
    Layout layout() const;
    // The layout an object gives the interface objects placed inside it.
    static Layout container_layout(World& world, const SceneObject* object);

  private:
    Vec2 pivot_in_parent(const Layout& parent) const;
};

}  // namespace engine
