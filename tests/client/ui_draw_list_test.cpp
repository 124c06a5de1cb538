// What the interface model shows: order, rectangles, scaled text, button states, pictures; and
// a click on a drawn button travelling from SDL through the engine's Input to the UI service.
#include <gtest/gtest.h>

#include "client/input_mapper.h"
#include "client/ui_draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace {

using client::UiShape;

class UiDrawListTest : public ::testing::Test {
  protected:
    // Half of the canvases' 1080 x 1920 reference in both directions, so every expected pixel
    // value below is the canvas value times 0.5.
    UiDrawListTest() { world.screen().resize(540, 960); }

    engine::SceneObject& canvas(const std::string& name, int sort_order) {
        auto& o = world.create_object(name);
        o.add_component<engine::RectTransform>();
        auto& c = o.add_component<engine::Canvas>();
        c.reference_resolution = {1080, 1920};  // drawn at half size on this screen
        c.sort_order = sort_order;
        return o;
    }
    // A box of `size` canvas units centred on its parent, with its lower-left corner `at`.
    engine::SceneObject& widget(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 at = {0, 0}, engine::Vec2 size = {200, 100}) {
        auto& o = world.create_object(name, &parent);
        auto& rt = o.add_component<engine::RectTransform>();
        // With both anchors on the same point, size_delta is the widget's full size, not a
        // difference from its parent's. Zero anchors and pivot make anchored_position the offset
        // between the two lower-left corners.
        rt.anchor_min = rt.anchor_max = {0, 0};
        rt.pivot = {0, 0};
        rt.anchored_position = at;
        rt.size_delta = size;
        return o;
    }
    // Returns the component so that a test can go on to set its sprite, fill or enabled state.
    engine::Image& image(engine::SceneObject& o, engine::Color color) {
        auto& i = o.add_component<engine::Image>();
        i.color = color;
        return i;
    }
    // Builds a new list on every call, so a test can change a widget and compare the result with
    // an earlier list.
    std::vector<UiShape> shapes() { return client::build_ui_draw_list(world); }

    engine::World world;
};

// The creation order is deliberately not the drawing order: Front is made first, but its sort
// order of 5 puts red behind -1's shapes in the list. Within Back the walk goes depth first, so
// Child comes before Later, its parent's sibling.
TEST_F(UiDrawListTest, CanvasesBySortOrderThenHierarchyParentsFirst) {
    auto& front = canvas("Front", 5);
    auto& back = canvas("Back", -1);
    image(widget(front, "F"), engine::Color::red());
    auto& panel = widget(back, "Panel");
    image(panel, engine::Color::green());
    image(widget(panel, "Child"), engine::Color::blue());
    image(widget(back, "Later"), engine::Color::white());
    world.step(1.0f / 60);

    auto list = shapes();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].color, engine::Color::green());
    EXPECT_EQ(list[1].color, engine::Color::blue());
    EXPECT_EQ(list[2].color, engine::Color::white());
    EXPECT_EQ(list[3].color, engine::Color::red());
}

TEST_F(UiDrawListTest, RectanglesAreScreenPixelsAndOnlyLiveWidgetsShow) {
    auto& root = canvas("Canvas", 0);
    // Halved for this screen, position 100, 200 becomes 50, 100 and size 400 x 300 becomes 200 x
    // 150. The y value still counts up from the bottom.
    auto& shown = widget(root, "Shown", {100, 200}, {400, 300});
    image(shown, engine::Color::red()).sprite = "Button_Green";
    // Three separate reasons to be left out: the object is inactive, the component is disabled, or
    // a filled image has a fill amount of 0. Each widget has just one of them, so a lost check
    // shows up as an extra shape.
    image(widget(root, "Hidden"), engine::Color::green()).object().set_active(false);
    image(widget(root, "Disabled"), engine::Color::blue()).set_enabled(false);
    auto& empty_fill = image(widget(root, "EmptyBar"), engine::Color::white());
    empty_fill.type = engine::ImageType::Filled;
    empty_fill.set_fill_amount(0);
    world.step(1.0f / 60);

    auto list = shapes();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rect.x, 50);
    EXPECT_EQ(list[0].rect.y, 100);
    EXPECT_EQ(list[0].rect.width, 200);
    EXPECT_EQ(list[0].rect.height, 150);
    EXPECT_TRUE(list[0].rounded);  // a sprite's stand-in
}

TEST_F(UiDrawListTest, TextScalesWithTheCanvasAndFillsCarryTheirSettings) {
    auto& root = canvas("Canvas", 0);
    auto& label = widget(root, "Label").add_component<engine::Text>();
    label.text = "Coins: 100";
    // Font sizes scale like rectangles: 40 canvas units become 20 pixels.
    label.font_size = 40;
    label.alignment = engine::TextAlignment::UpperRight;
    auto& bar = image(widget(root, "Bar"), engine::Color::green());
    bar.type = engine::ImageType::Filled;
    // The fill settings are chosen to be told apart in the list, and must arrive there unchanged
    // by the canvas scale.
    bar.fill_method = engine::FillMethod::Radial;
    bar.fill_origin = 2;
    bar.fill_clockwise = false;
    bar.set_fill_amount(0.3f);
    world.step(1.0f / 60);

    auto list = shapes();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, UiShape::Kind::Label);
    EXPECT_EQ(list[0].text, "Coins: 100");
    EXPECT_FLOAT_EQ(list[0].font_pixels, 20);
    EXPECT_EQ(list[0].alignment, engine::TextAlignment::UpperRight);
    EXPECT_TRUE(list[1].filled);
    EXPECT_EQ(list[1].fill_method, engine::FillMethod::Radial);
    EXPECT_EQ(list[1].fill_origin, 2);
    EXPECT_FALSE(list[1].fill_clockwise);
    EXPECT_FLOAT_EQ(list[1].fill_amount, 0.3f);
}

TEST_F(UiDrawListTest, RawImagesWithPixelsArePictures) {
    auto& root = canvas("Canvas", 0);
    auto& feed = widget(root, "Feed").add_component<engine::RawImage>();
    feed.pixels =
        std::make_shared<engine::Picture>(engine::Picture{2, 1, std::vector<std::uint8_t>(8, 9)});
    widget(root, "Named").add_component<engine::RawImage>().texture = "photo";
    world.step(1.0f / 60);
    auto list = shapes();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, UiShape::Kind::Picture);
    // The shape points at the RawImage component itself, not at a copy or at its pixels, so the
    // list must not outlive the widget.
    EXPECT_EQ(list[0].picture, &feed);
    EXPECT_EQ(list[1].kind, UiShape::Kind::Box);  // a texture the client has no picture for
}

// The same road as a headless tap: SDL mouse -> InputMapper -> Input -> UiService -> Button.
TEST_F(UiDrawListTest, AMouseClickOnADrawnButtonClicksItAndShowsItHeld) {
    auto& root = canvas("Canvas", 0);
    auto& shop = widget(root, "Shop", {0, 0}, {400, 400});  // pixels 0..200 from the bottom left
    image(shop, engine::Color::white());
    int clicks = 0;
    auto& button = shop.add_component<engine::Button>();
    button.on_click.add([&] { ++clicks; });
    world.step(1.0f / 60);

    client::InputMapper mapper(world.input());
    // Both pairs of sizes are equal, so mouse coordinates need no scaling, only the flip from
    // top-down to bottom-up.
    mapper.set_sizes(540, 960, 540, 960);
    // Steps the world after each event, so press and release fall in different frames and the held
    // state can be looked at in between.
    auto press = [&](bool down, int x, int y) {
        // Zeroed first, because only the fields set below are given values.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        mapper.handle(e);
        world.step(1.0f / 60);
    };
    // 960 - 860 = 100, which together with x = 100 lies well inside the button's 0 to 200 pixels.
    press(true, 100, 860);  // window y from the top: 100 px above the bottom
    auto held = shapes();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_LT(held[0].color.r, 1.0f);  // shaded while held
    // Released over the same button, which completes the click; the tint must then be gone
    // entirely, not just lighter.
    press(false, 100, 860);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shapes()[0].color, engine::Color::white());

    // Held, then the window loses focus: let go without a click.
    press(true, 100, 860);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up event is sent here, so losing focus alone has to end the press, and the count
    // stays at 1 from the earlier click.
    mapper.handle(focus);
    world.step(1.0f / 60);
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    // Read without another step: the list takes the button's state at the moment it is built.
    EXPECT_LT(shapes()[0].color.a, 1.0f);
}

// A 480 x 800 screen: a banner at the top, the bar under it, buttons at the bottom.
TEST(UiCoveredRows, OnlyOpaqueSquareBoxesFromEdgeToEdgeCoverTheScene) {
    // Here y is the lower edge counted from the bottom, so a banner of height 140 at y = 660 ends
    // exactly at row 800. The defaults make an opaque box of full width, and each case changes
    // only what it is about.
    auto box = [](float y, float height, float alpha = 1, float x = 0, float width = 480) {
        UiShape s;
        s.rect = {x, y, width, height};
        s.color = {1, 1, 0, alpha};
        return s;
    };
    // `top` and `bottom` are the numbers of covered rows counted inwards from each edge. Only
    // whole rows count: 659.5 to 800 is 140.5 rows high but gives 140. Boxes join when they touch
    // or overlap: 700 to 800 plus 640 to 700.5 gives 160, while 600 to 660 leaves 40 rows open and
    // adds nothing. A box from -20 to 880 is cut to the 800 rows, all reported as top so that they
    // are not counted twice.
    struct Case {
        std::vector<UiShape> shapes;
        int top, bottom;
        const char* what;
    } cases[] = {
        {{}, 0, 0, "no interface"},
        {{box(660, 140)}, 140, 0, "a banner"},
        {{box(659.5f, 140.5f)}, 140, 0, "a banner's half row stays drawn"},
        {{box(700, 100), box(640, 60.5f)}, 160, 0, "a bar touching the banner adds to it"},
        {{box(700, 100), box(600, 60)}, 100, 0, "a bar with a gap does not"},
        {{box(660, 140, 0.9f)}, 0, 0, "a see-through banner"},
        {{box(660, 140, 1, 10, 470)}, 0, 0, "a banner short of the left edge"},
        {{box(0, 90), box(660, 140)}, 140, 90, "bands at both ends"},
        {{box(-20, 900)}, 800, 0, "the whole screen"},
    };
    for (const Case& c : cases) {
        client::CoveredRows rows = client::covered_rows(c.shapes, 480, 800);
        EXPECT_EQ(rows.top, c.top) << c.what;
        EXPECT_EQ(rows.bottom, c.bottom) << c.what;
    }
    // Both boxes have the same place and colour as the banner that covers 140 rows, so only the
    // rounding or the kind can rule them out.
    UiShape rounded = box(660, 140), label = box(660, 140);
    rounded.rounded = true;
    label.kind = UiShape::Kind::Label;
    EXPECT_EQ(client::covered_rows({rounded, label}, 480, 800).top, 0) << "rounded or a label";
}

}  // namespace
