// Interface rectangles from anchors, pivots, offsets and the canvas scale.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

// Builds small canvases and compares the rectangles they compute with ones worked out by hand.
// Layout holds the five inputs of a rectangle, add_rect copies them into a new child, add_canvas
// makes the root that sets the scale, and expect_rect compares the result. Screen rectangles are
// in pixels from the lower left corner with y upwards. Changes to the screen, the canvas or a
// layout must show in the next rectangle asked for, without a step of the world.
struct Layout {
    Vec2 anchor_min, anchor_max, pivot, position, size;
};

// The parent may be a canvas or another rectangle. The braces at the calls follow the field order:
// both anchors, pivot, position, size.
RectTransform& add_rect(engine::World& world, engine::SceneObject& parent, const Layout& l) {
    auto& o = world.create_object("rect", &parent);
    auto& rt = o.add_component<RectTransform>();
    rt.anchor_min = l.anchor_min;
    rt.anchor_max = l.anchor_max;
    rt.pivot = l.pivot;
    rt.anchored_position = l.position;
    rt.size_delta = l.size;
    return rt;
}

// Match 0 scales by the width and 1 by the height: a 540 wide screen with a 1080 reference gives
// 0.5 at match 0.
engine::SceneObject& add_canvas(engine::World& world, Vec2 reference, float match = 0) {
    auto& o = world.create_object("Canvas");
    o.add_component<RectTransform>();
    auto& canvas = o.add_component<engine::Canvas>();
    canvas.reference_resolution = reference;
    canvas.match_width_or_height = match;
    return o;
}

// Compares within a thousandth, as anchors and scales leave small float errors.
void expect_rect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST(RectTransform, PlacesByAnchorsOnAPortraitScreenAtItsReferenceSize) {
    engine::World world;
    world.screen().resize(1080, 1920);
    // The reference equals the screen, so the scale is 1 and layout units are pixels.
    auto& canvas = add_canvas(world, {1080, 1920});
    struct Case {
        const char* what;
        Layout layout;
        Rect screen;
    };
    // Size is the anchor span plus the size field, and the pivot sits at the anchor point plus the
    // position. For the right column, the height is 1920 - 200 = 1720 around y 960, so y is 100;
    // its right edge is 1080 - 20 = 1060, so x is 1060 - 120 = 940.
    const Case cases[] = {
        {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
        {"centred, moved",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-40, 60}, {200, 100}},
         {400, 970, 200, 100}},
        {"full stretch", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
        {"stretch, inset",
         {{0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}},
         {10, 20, 1040, 1860}},
        {"top left corner", {{0, 1}, {0, 1}, {0, 1}, {50, -60}, {300, 100}}, {50, 1760, 300, 100}},
        {"bottom strip", {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 150}}, {0, 0, 1080, 150}},
        {"right column", {{1, 0}, {1, 1}, {1, .5f}, {-20, 0}, {120, -200}}, {940, 100, 120, 1720}},
    };
    for (const auto& c : cases) {
        auto& rt = add_rect(world, canvas, c.layout);
        expect_rect(rt.screen_rect(), c.screen, c.what);
    }
}

TEST(RectTransform, OffsetsAreAnotherViewOfTheSameRectangle) {
    engine::World world;
    world.screen().resize(1080, 1920);
    auto& canvas = add_canvas(world, {1080, 1920});
    // The pivot is off centre on purpose: setting an offset has to change size and position
    // together, in proportions that depend on the pivot.
    auto& rt = add_rect(world, canvas, {{0, 0}, {1, 1}, {.3f, .7f}, {0, 0}, {0, 0}});
    rt.set_offset_min({10, 20});
    // The upper offset counts from the upper right anchor, so negative values move inwards: the
    // width is 1080 - 10 - 30 = 1040.
    rt.set_offset_max({-30, -40});
    EXPECT_EQ(rt.offset_min(), Vec2(10, 20));
    EXPECT_EQ(rt.offset_max(), Vec2(-30, -40));
    expect_rect(rt.screen_rect(), {10, 20, 1040, 1860}, "offsets");
    rt.set_offset_max({0, 0});  // moving one corner leaves the other
    expect_rect(rt.screen_rect(), {10, 20, 1070, 1900}, "one corner");

    // Children sit in their parent's rectangle; the local position is from the parent's pivot.
    auto& child = add_rect(world, rt.object(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    // The parent ends at x 1080 and y 1920, and the child hangs from that corner: 1080 - 100 and
    // 1920 - 50.
    expect_rect(child.screen_rect(), {980, 1870, 100, 50}, "child in the upper right");
    child.set_local_position({0, 0});
    Rect r = child.screen_rect();
    // The child's pivot is its own upper right corner, so that corner is compared: x is 10 + 321 =
    // 331 and y is 20 + 1330 = 1350.
    EXPECT_NEAR(r.x + r.width, 10 + 1070 * 0.3f, 1e-3);  // its pivot on the parent's pivot
    EXPECT_NEAR(r.y + r.height, 20 + 1900 * 0.7f, 1e-3);
}

TEST(RectTransform, ScalesWithTheScreenAndTheObjectsOwnScale) {
    engine::World world;
    world.screen().resize(540, 960);  // half the reference in both directions
    auto& canvas = add_canvas(world, {1080, 1920});
    auto& panel =
        add_rect(world, canvas, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 200}});
    // The offset shrinks with the size: the centre is 270 + 100 * 0.5 = 320, and half of the 200
    // pixel width to its left gives 220.
    expect_rect(panel.screen_rect(), {220, 430, 200, 100}, "half scale");
    // Measured from the pivot in layout units, so the screen scale does not enter.
    expect_rect(panel.rect(), {-200, -100, 400, 200}, "own units");

    // A wide screen matched on the height scales by the height alone.
    world.screen().resize(1920, 960);
    // The height gives 960 / 1920 = 0.5, while the width would give 1920 / 1080, about 1.78.
    canvas.get_component<engine::Canvas>()->match_width_or_height = 1;
    expect_rect(panel.screen_rect(), {960 + 50 - 100, 480 - 50, 200, 100}, "match height");

    // A parent's scale grows its children about the parent's pivot.
    panel.transform().set_local_scale({2, 2, 1});
    auto& child = add_rect(world, panel.object(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}});
    expect_rect(panel.screen_rect(), {1010 - 200, 480 - 100, 400, 200}, "scaled panel");
    // The child's 50 units are doubled by the panel and halved by the canvas, so they stay 50
    // pixels, now at the corner of the grown panel.
    expect_rect(child.screen_rect(), {810, 380, 50, 50}, "child of a scaled panel");
}

}  // namespace
