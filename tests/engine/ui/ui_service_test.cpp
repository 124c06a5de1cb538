// The interface as a whole: hit test order, taps and presses reaching bound operations, panel
// events.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace {

using engine::Vec2;

// A component with operations a button can bind, as the game's controllers have.
struct UIMapController : engine::Component {
    // Operation names in the order they ran, so tests can check order and count as well as whether
    // a call happened.
    std::vector<std::string> calls;
    void awake() override {
        bind("ShowShop", [this] { calls.push_back("ShowShop"); });
        bind("CloseShop", [this] { calls.push_back("CloseShop"); });
    }
};

// One screen with the interface service and a controller for buttons to bind. The world must stay
// declared before ui, whose initializer takes the service from it.
struct Ui {
    engine::World world;
    engine::UiService& ui = world.service<engine::UiService>();
    UIMapController* controller = nullptr;

    // The controller is made here because button() binds to it; it has to exist before the first
    // button does.
    Ui() {
        engine::Log::set_stderr_enabled(false);
        world.screen().resize(1080, 1920);
        controller = &world.create_object("controller").add_component<UIMapController>();
    }
    // The reference equals the screen size, so widget sizes and offsets are pixels. A higher
    // sort_order lies in front.
    engine::SceneObject& canvas(const char* name, int sort_order) {
        auto& o = world.create_object(name);
        o.add_component<engine::RectTransform>();
        auto& canvas = o.add_component<engine::Canvas>();
        canvas.reference_resolution = {1080, 1920};
        canvas.sort_order = sort_order;
        return o;
    }
    // A widget centred at `centre` (pixels from the screen centre) of the given size.
    engine::Image& image(engine::SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
        auto& o = world.create_object(name, &parent);
        auto& rt = o.add_component<engine::RectTransform>();
        rt.anchored_position = centre;
        rt.size_delta = size;
        return o.add_component<engine::Image>();
    }
    // The image beneath gives the button its 200 by 100 area; at {0, 0} that covers x 440 to 640
    // and y 910 to 1010. The click is bound by component and operation name, not by a direct call.
    engine::Button& button(engine::SceneObject& parent, const char* name, Vec2 centre,
                           const char* operation) {
        auto& b = image(parent, name, centre, {200, 100}).object().add_component<engine::Button>();
        b.on_click.add(engine::Ref<engine::Component>(controller), operation);
        return b;
    }
    void step() { world.step(1.0f / 60); }
    // Press and release fall in separate frames, and one more frame follows so that a late call
    // would be seen too.
    void tap(Vec2 down, Vec2 up) {
        world.input().touch_down(0, down);
        step();
        world.input().touch_up(0, up);
        step();
        step();
    }
    std::vector<std::string> hit_names(Vec2 p) {
        std::vector<std::string> names;
        for (auto* g : ui.hit_test(p)) names.push_back(g->object().name);
        return names;
    }
};

constexpr Vec2 kCentre{540, 960};

TEST(UiService, HitTestRunsFrontToBackOverActiveRaycastTargetsOnly) {
    Ui u;
    auto& back = u.canvas("back canvas", 0);
    auto& front = u.canvas("front canvas", 5);
    u.image(front, "popup", {0, 0}, {400, 400});
    auto& panel = u.image(back, "panel", {0, 0}, {1080, 1920});
    auto& label = u.world.create_object("label", &panel.object());
    label.add_component<engine::RectTransform>().size_delta = {300, 80};
    label.add_component<engine::Text>().text = "Coins";
    u.image(back, "sibling after", {0, 0}, {100, 100});

    // The canvas with the higher sort_order comes first. Within a canvas the order is the reverse
    // of the hierarchy: a later sibling before an earlier one, and a child before its parent.
    EXPECT_EQ(u.hit_names(kCentre),
              (std::vector<std::string>{"popup", "sibling after", "label", "panel"}));
    // 840 pixels above the centre only the full-screen panel is left; the popup ends at y 1160.
    EXPECT_EQ(u.hit_names({540, 1800}), (std::vector<std::string>{"panel"}));
    EXPECT_TRUE(u.world.input().pointer_over_ui({540, 1800}));

    // Takes out three widgets in three ways: a raycast flag, an inactive canvas above the image,
    // and a disabled component. Each must be enough by itself.
    label.get_component<engine::Text>()->raycast_target = false;
    front.set_active(false);
    u.world.find("sibling after")->get_component<engine::Image>()->set_enabled(false);
    EXPECT_EQ(u.hit_names(kCentre), (std::vector<std::string>{"panel"}));
    panel.object().set_active(false);
    EXPECT_FALSE(u.world.input().pointer_over_ui(kCentre));
}

TEST(UiService, ATapOnAButtonCallsItsBindingsInOrder) {
    Ui u;
    auto& canvas = u.canvas("Canvas", 0);
    auto& shop = u.button(canvas, "ShopButton", {0, 0}, "ShowShop");
    std::vector<std::string> order;
    // Copies the calls made so far. It stands between the two bindings, so a copy with ShowShop
    // alone proves that bindings and plain functions share one order.
    shop.on_click.add([&] { order = u.controller->calls; });  // runs after the binding
    shop.on_click.add(engine::Ref<engine::Component>(u.controller), "CloseShop");

    u.world.input().touch_down(0, kCentre);
    u.step();
    EXPECT_TRUE(shop.is_pressed());
    EXPECT_TRUE(u.controller->calls.empty());  // nothing before the release
    // Released 30 and 20 pixels off the centre, still inside the half size of 100 by 50, so it
    // counts as a click.
    u.world.input().touch_up(0, kCentre + Vec2(30, 20));
    u.step();
    EXPECT_FALSE(shop.is_pressed());
    EXPECT_EQ(u.controller->calls, (std::vector<std::string>{"ShowShop", "CloseShop"}));
    EXPECT_EQ(order, (std::vector<std::string>{"ShowShop"}));

    // The mouse clicks too, and a press and release within one frame still counts.
    u.controller->calls.clear();
    u.world.input().mouse_move(kCentre);
    // Press and release both arrive before the step, so the button is not seen held at the end of
    // a frame.
    u.world.input().mouse_press(0);
    u.world.input().mouse_release(0);
    u.step();
    EXPECT_EQ(u.controller->calls, (std::vector<std::string>{"ShowShop", "CloseShop"}));
}

TEST(UiService, NoClickWithoutPressAndReleaseOnTheSameInteractableUncoveredButton) {
    struct Case {
        const char* what;
        // A plain function pointer, so the arranging lambdas must not capture; they get what they
        // need as arguments.
        void (*arrange)(Ui&, engine::Button& shop);
        Vec2 down, up;
    };
    // Points are screen pixels: {540, 1300} is the middle of CloseButton, 340 above the centre,
    // and {100, 100} is outside both buttons.
    const Case cases[] = {
        {"released on another button", [](Ui&, engine::Button&) {}, {540, 960}, {540, 1300}},
        {"released beside it", [](Ui&, engine::Button&) {}, {540, 960}, {100, 100}},
        {"pressed beside it", [](Ui&, engine::Button&) {}, {100, 100}, {540, 960}},
        {"not interactable",
         [](Ui&, engine::Button& b) { b.interactable = false; },
         {540, 960},
         {540, 960}},
        {"covered by a panel in front",
         [](Ui& u, engine::Button&) {
             // The cover has no button, yet as the front-most hit it must keep the tap from the
             // shop button behind it.
             u.image(u.canvas("popup", 1), "cover", {0, 0}, {500, 500});
         },
         {540, 960},
         {540, 960}},
        {"hidden",
         [](Ui&, engine::Button& b) { b.object().set_active(false); },
         {540, 960},
         {540, 960}},
    };
    for (const auto& c : cases) {
        Ui u;
        auto& canvas = u.canvas("Canvas", 0);
        auto& shop = u.button(canvas, "ShopButton", {0, 0}, "ShowShop");
        // Its binding is removed so that a recorded call can only come from the shop button.
        u.button(canvas, "CloseButton", {0, 340}, "CloseShop").on_click.clear();
        // Runs once both buttons exist, so a case can change or cover them before the tap.
        c.arrange(u, shop);
        u.tap(c.down, c.up);
        EXPECT_TRUE(u.controller->calls.empty()) << c.what;
    }
}

TEST(UiService, APressByOperationNameClicksAnActiveInteractableButton) {
    Ui u;
    auto& canvas = u.canvas("Canvas", 0);
    // The hidden and the locked button bind the same operation as the usable one added later, so
    // the first press fails because of their state, not because of an unknown name.
    auto& hidden = u.button(canvas, "HiddenShop", {0, 0}, "ShowShop");
    hidden.object().set_active(false);
    auto& locked = u.button(canvas, "LockedShop", {0, 300}, "ShowShop");
    locked.interactable = false;
    EXPECT_FALSE(u.ui.press("UIMapController.ShowShop"));

    u.button(canvas, "ShopButton", {0, -300}, "ShowShop");
    EXPECT_TRUE(u.ui.press("UIMapController.ShowShop"));
    EXPECT_EQ(u.controller->calls, (std::vector<std::string>{"ShowShop"}));
    // No button binds CloseShop yet, and in the next check the bare operation name lacks the
    // component's name: press needs both parts.
    EXPECT_FALSE(u.ui.press("UIMapController.CloseShop"));
    EXPECT_FALSE(u.ui.press("ShowShop"));

    // A button whose bound component is gone no longer answers, and clicking it only warns.
    auto& orphan = u.button(canvas, "Orphan", {0, 600}, "CloseShop");
    // Only the component goes; the buttons and their bindings stay. The fixture's controller
    // pointer must not be used from here on.
    u.world.destroy(*u.controller);
    u.step();
    EXPECT_FALSE(u.ui.press("UIMapController.ShowShop"));
    // The click itself still counts as done although its one binding is skipped; the log names the
    // operation that did not run.
    EXPECT_TRUE(orphan.click());
    EXPECT_TRUE(engine::Log::contains("UIMapController.CloseShop skipped"));
}

TEST(UiService, PanelsUnderACanvasReportWhenTheyShowAndHide) {
    Ui u;
    std::vector<std::pair<std::string, bool>> events;
    // Subscribed before the panels exist, so the first report is caught as well.
    u.ui.panel_changed.subscribe(
        [&](std::string name, bool active) { events.emplace_back(name, active); });
    auto& canvas = u.canvas("Canvas", 0);
    auto& shop = u.image(canvas, "ShopPanel", {0, 0}, {800, 800}).object();
    auto& warning = u.image(canvas, "Panel_Warning", {0, 0}, {800, 800}).object();
    warning.set_active(false);
    // Sits inside ShopPanel, not directly under the canvas, and so is not reported itself.
    auto& label = u.image(shop, "CoinLabel", {0, 0}, {100, 50}).object();
    u.step();
    // A panel already hidden at the first step gives no event: the first report covers only what
    // shows.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"ShopPanel", true}}));

    events.clear();
    label.set_active(false);  // not a panel of its own
    warning.set_active(true);
    shop.set_active(false);
    shop.set_active(true);  // back within the frame: no change to report
    u.step();
    // A second step makes sure that a change is reported once and not in each frame.
    u.step();
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"Panel_Warning", true}}));

    events.clear();
    canvas.set_active(false);
    u.step();
    // Hiding the canvas hides both panels, though neither was switched off itself.
    EXPECT_EQ(events.size(), 2u);
    canvas.set_active(true);
    u.step();
    events.clear();
    u.world.destroy(shop);
    u.step();
    u.step();
    // A destroyed panel is reported as hidden, under the name it had, and only once.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"ShopPanel", false}}));
}

}  // namespace
