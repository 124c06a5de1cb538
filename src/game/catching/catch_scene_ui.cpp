/*
 * Builds the catch screen's canvas from a few small widget helpers and stores the widgets the
 * controller needs in its fields. Buttons reach their targets through operation names given as
 * text, apart from one callback that leaves for the map. The regular controls, the messages and
 * the success panels hang under the catch panel, while the photo panel hangs directly under the
 * canvas. The AR controller must already be set in the UI controller, since the photo buttons are
 * bound to it during the build.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catching/ar_camera_controller.h"
#include "game/catching/catch_scene.h"
#include "game/catching/ui_catch_controller.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

const Color kPanel{0.12f, 0.16f, 0.24f, 0.94f};
const Color kButton{0.25f, 0.55f, 0.85f, 1};
const Color kGreen{0.3f, 0.65f, 0.35f, 1};
const Color kGrey{0.45f, 0.45f, 0.5f, 1};

// A rectangle from anchors alone (fractions of the parent), the layout of every widget here.
SceneObject& box(engine::World& world, const char* name, SceneObject& parent, Vec2 min, Vec2 max) {
    // With size_delta at zero the rectangle is exactly the area between the anchors. Anchors
    // {0.03, 0.9} and {0.25, 0.97} in a 1080 by 1920 parent give about 238 by 134 units, and the
    // widget follows when the parent changes size.
    auto& o = world.create_object(name, &parent);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = min;
    rect.anchor_max = max;
    rect.size_delta = {0, 0};
    return o;
}

engine::Text& text(SceneObject& o, const std::string& value, float size) {
    auto& t = o.add_component<engine::Text>();
    t.text = value;
    t.font_size = size;
    t.color = Color::white();
    // Keeps the label from taking the pointer, so a press on a caption goes to the button beneath.
    t.raycast_target = false;
    return t;
}

engine::Text& label(engine::World& world, const char* name, SceneObject& parent, Vec2 min, Vec2 max,
                    const std::string& value, float size) {
    return text(box(world, name, parent, min, max), value, size);
}

// The operation is a name resolved on the target, so the compiler can't catch a misspelt or
// renamed one. With a null operation no handler is added and the caller attaches its own.
engine::Button& button(engine::World& world, const char* name, SceneObject& parent, Vec2 min,
                       Vec2 max, const std::string& caption, Color color, UICatchController& target,
                       const char* operation) {
    auto& o = box(world, name, parent, min, max);
    o.add_component<engine::Image>().color = color;
    auto& b = o.add_component<engine::Button>();
    if (operation) b.on_click.add(&target, operation);
    label(world, "Caption", o, {0, 0}, {1, 1}, caption, 40);
    return b;
}

// A message in the middle of the screen, on a dark band; starts hidden.
SceneObject& message(engine::World& world, const char* name, SceneObject& parent,
                     const std::string& value, Color color) {
    // The three messages use this same band, so two shown together would overlap. DropBone hides
    // each one before it goes on to the next throw or the success panel.
    auto& o = box(world, name, parent, {0.1f, 0.55f}, {0.9f, 0.63f});
    auto& band = o.add_component<engine::Image>();
    band.color = Color{0, 0, 0, 0.55f};
    // DropBone::update ignores touches while the pointer is over the UI, so the band must not
    // count as something to point at.
    band.raycast_target = false;
    label(world, "Text", o, {0, 0}, {1, 1}, value, 64).color = color;
    o.set_active(false);
    return o;
}

// These controls share one parent, so they can be hidden together while a message, which sits
// beside that parent, stays visible.
void build_regular_controls(engine::World& world, UICatchController& ui, SceneObject& panel) {
    auto& common = box(world, "CommonPanel", panel, {0, 0}, {1, 1});
    ui.CommonPanel = &common;
    auto& back = button(world, "BackButton", common, {0.03f, 0.9f}, {0.25f, 0.97f}, "Back", kGrey,
                        ui, "BackMap");
    // The callback holds a Ref and not the bare reference, so it can find out that the controller
    // is gone. It reads uiMapControl at the click because build_catch_screen fills that field
    // after this canvas is built.
    engine::Ref<UICatchController> self = &ui;
    back.on_click.add([self] {
        if (auto* c = self.get(); c && c->uiMapControl.get()) c->uiMapControl->ExitCatch(false);
    });

    // The button's own image is fully transparent and its caption empty. What the player sees is
    // one of the two children below, which both cover the whole button.
    auto& toggle = button(world, "ARToggle", common, {0.72f, 0.9f}, {0.97f, 0.97f}, "",
                          Color{0, 0, 0, 0}, ui, "ChangeARToggle");
    auto& on = box(world, "VROpen", toggle.object(), {0, 0}, {1, 1});
    on.add_component<engine::Image>().color = kGreen;
    label(world, "Text", on, {0, 0}, {1, 1}, "Camera on", 36);
    auto& off = box(world, "VRClose", toggle.object(), {0, 0}, {1, 1});
    off.add_component<engine::Image>().color = kGrey;
    label(world, "Text", off, {0, 0}, {1, 1}, "Camera off", 36);
    ui.VROpen = &on;
    ui.VRClose = &off;
    // The screen starts with "Camera off" showing; both children visible at once would cover each
    // other.
    on.set_active(false);

    auto& balls = box(world, "BallCounter", common, {0.35f, 0.9f}, {0.65f, 0.97f});
    balls.add_component<engine::Image>().color = Color{0, 0, 0, 0.45f};
    label(world, "BallsText", balls, {0.05f, 0}, {0.6f, 1}, "Balls", 40);
    ui.CatchBallCount = &label(world, "CatchBallCount", balls, {0.6f, 0}, {0.95f, 1}, "0", 48);

    button(world, "PhotoButton", common, {0.78f, 0.2f}, {0.97f, 0.26f}, "Photo", kButton, ui,
           "tackPhoto");
    auto& bait = button(world, "BaitButton", common, {0.03f, 0.2f}, {0.22f, 0.26f}, "Bait", kButton,
                        ui, "UseBaits");
    // Placed by fractions of the bait button, not of the screen, so the count stays in the
    // button's top right corner wherever the button is moved.
    ui.BaitsCount = &label(world, "BaitsCount", bait.object(), {0.7f, 0.6f}, {1, 1}, "0", 28);
}

// The parent passed in as canvas is the catch panel, so hiding the catch panel hides both panels
// made here.
void build_success_panel(engine::World& world, UICatchController& ui, SceneObject& canvas) {
    auto& panel = box(world, "CatchSuccessPanel", canvas, {0.08f, 0.08f}, {0.92f, 0.5f});
    panel.add_component<engine::Image>().color = kPanel;
    label(world, "Title", panel, {0.05f, 0.82f}, {0.95f, 0.97f}, "Caught!", 56).color =
        Color{1, 0.85f, 0.3f, 1};
    ui.AnimalName = &label(world, "AnimalName", panel, {0.05f, 0.66f}, {0.95f, 0.82f}, "", 60);
    ui.AnimalInfo = &label(world, "AnimalInfo", panel, {0.06f, 0.3f}, {0.94f, 0.66f}, "", 32);
    button(world, "ContinueButton", panel, {0.08f, 0.06f}, {0.48f, 0.24f}, "Continue", kGreen, ui,
           "BackMapSuccess");
    auto& more = button(world, "MoreButton2", panel, {0.52f, 0.06f}, {0.92f, 0.24f}, "More games",
                        kButton, ui, "ShowDownLoad");
    // The controller gets the same widget twice: the button itself and the image that draws its
    // face.
    ui.MoreButton2 = &more;
    ui.MoreButton = more.object().get_component<engine::Image>();
    panel.set_active(false);
    ui.CatchSuccessPanel = &panel;

    // A sibling of the success panel, not its child, so each is shown and hidden on its own. It
    // overlaps the upper part of that panel, from 0.35 to 0.5 of the height.
    auto& download = box(world, "DownLoadPanel", canvas, {0.12f, 0.35f}, {0.88f, 0.6f});
    download.add_component<engine::Image>().color = kPanel;
    label(world, "Text", download, {0.05f, 0.5f}, {0.95f, 0.95f}, "Open this game's store page?",
          40);
    button(world, "GetButton", download, {0.08f, 0.1f}, {0.46f, 0.4f}, "Get it", kGreen, ui,
           "GETAPP");
    button(world, "CancelButton", download, {0.54f, 0.1f}, {0.92f, 0.4f}, "Cancel", kGrey, ui,
           "CancelDownLoad");
    download.set_active(false);
    ui.DownLoadPanel = &download;
}

void build_photo_panel(engine::World& world, UICatchController& ui, SceneObject& canvas) {
    auto& panel = box(world, "PhotoPanel", canvas, {0, 0}, {1, 1});
    panel.add_component<engine::Image>().color = Color{0, 0, 0, 0.85f};
    auto& picture = box(world, "PhotoShow", panel, {0.1f, 0.22f}, {0.9f, 0.9f});
    ui.PhotoShow = &picture.add_component<engine::RawImage>();
    ui.PhotoPanel = &panel;
    // Read once, while building: the two buttons stay bound to this controller even if the field
    // is changed later.
    auto* ar = ui.arcontroller.get();
    auto& save = button(world, "SaveButton", panel, {0.06f, 0.06f}, {0.34f, 0.14f}, "Save", kGreen,
                        ui, nullptr);
    // Saving and sharing are operations of the AR controller, so these two buttons pass no
    // operation to the helper, which would bind it to the UI controller.
    save.on_click.add(ar, "SaveScreenShot");
    auto& share = button(world, "ShareButton", panel, {0.36f, 0.06f}, {0.64f, 0.14f}, "Share",
                         kButton, ui, nullptr);
    share.on_click.add(ar, "ShareTexture");
    button(world, "ClosePhotoButton", panel, {0.66f, 0.06f}, {0.94f, 0.14f}, "Close", kGrey, ui,
           "closePhoto");
    panel.set_active(false);
}

}  // namespace

void build_catch_screen_ui(engine::World& world, UICatchController& ui) {
    auto& canvas = world.create_object("CatchCanvas");
    canvas.add_component<engine::Canvas>().sort_order = 20;
    auto& catch_panel = box(world, "CatchPanel", canvas, {0, 0}, {1, 1});
    ui.CatchPanel = &catch_panel;
    build_regular_controls(world, ui, catch_panel);
    ui.MissLabel = &message(world, "MissLabel", catch_panel, "Missed!", Color::white());
    ui.ReleaseLabel =
        &message(world, "ReleaseLabel", catch_panel, "It broke free!", Color{1, 0.6f, 0.5f, 1});
    ui.CatchLabel = &message(world, "CatchLabel", catch_panel, "Gotcha!", Color{1, 0.9f, 0.4f, 1});
    // Hidden after it is built, and without touching the catch panel around it, which stays
    // active.
    ui.CommonPanel->set_active(false);
    build_success_panel(world, ui, catch_panel);
    // Given the canvas itself, so the photo panel can remain on screen while the catch panel is
    // hidden.
    build_photo_panel(world, ui, canvas);
    // The names count from 1 and the slots from 0: slot 0 gets "OtherApp_1". The array's own size
    // sets how many are filled.
    for (int id = 0; id < static_cast<int>(ui.ButtonSprites.size()); ++id)
        ui.ButtonSprites[id] = "OtherApp_" + std::to_string(id + 1);
}

}  // namespace game
