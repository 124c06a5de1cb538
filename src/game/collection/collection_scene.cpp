/*
 * Builds the collection grid, the info panel and the AR viewer, and ties them to the map screen
 * controller. A kind's id is the thread through it all: it gives the cell its place and name,
 * selects the portrait, and is the index into the info panel's pictures and button sprites.
 * build_collection_ui hands both panels to the map controller, then builds the viewer and joins it
 * to the info panel's AR button. Cells and panels keep a pointer to the map controller, through
 * which they reach each other.
 */
#include "game/collection/collection_scene.h"

#include "engine/audio/audio_clips.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/world.h"
#include "game/collection/ar_viewer_scene.h"
#include "game/collection/dino_portrait.h"
#include "game/collection/ui_animal_icon_controller.h"
#include "game/collection/ui_ar_controller.h"
#include "game/collection/ui_dino_info_panel_controller.h"
#include "game/content/dino_kinds.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/state/dino_data.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kColumns = 4;
constexpr int kRows = 7;
constexpr int kCanvasOrder = 20;  // over the map's controls
constexpr float kFont = 48;
const Color kCellUnseen{0.20f, 0.25f, 0.31f, 1};
const Color kCellCaught{0.93f, 0.88f, 0.74f, 1};
const Color kInk{0.15f, 0.13f, 0.10f, 1};

std::shared_ptr<const engine::AudioClip> clip(engine::World& world, const char* name) {
    return world.service<engine::AudioClips>().find(name);
}

// Sets up where and what to show but no picture: DinoPortrait gets the kind and style for that.
// The image takes no taps, leaving them to the button it lies on.
engine::RawImage& portrait(engine::SceneObject& parent, const std::string& name, Vec2 min, Vec2 max,
                           int kind_id, IconStyle style) {
    auto& o = ui::area(parent, name, min, max);
    auto& image = o.add_component<engine::RawImage>();
    image.raycast_target = false;
    auto& fill = o.add_component<DinoPortrait>();
    fill.kind_id = kind_id;
    fill.style = style;
    return image;
}

void build_cell(engine::SceneObject& grid, int id, const std::string& name, UIMapController& map) {
    // Ids run left to right, then down. Anchors grow upwards, so the row is counted from 1: id 5
    // is column 1, row 1, with its lower left corner at (0.25, 0.714). The 4 percent margins then
    // make it span 0.26 to 0.49 across.
    const int column = id % kColumns, row = id / kColumns;
    const Vec2 size{1.0f / kColumns, 1.0f / kRows};
    const Vec2 min{column * size.x, 1 - (row + 1) * size.y};
    auto& cell =
        ui::area(grid, "Cell_" + std::to_string(id), min + size * 0.04f, min + size * 0.96f);
    auto& control = cell.add_component<UIAnimalIconController>();
    // Turns the cell itself into the button, so this has to come before the Button is fetched from
    // the cell below.
    ui::button_on(cell, control, "dinoItemClick", kCellUnseen);
    control.id = id;
    control.uimapcontroller = &map;
    control.confrimButtonEFX = clip(cell.world(), "confrimButtonEFX");
    control.uibutton = cell.get_component<engine::Button>();

    // A cell holds both of its looks, and the controller gets a handle on each. The question mark
    // is a child of the silhouette, and the name and background are children of "Caught", so each
    // look shows or hides as a whole.
    engine::RawImage& unseen =
        portrait(cell, "Unseen", {0.2f, 0.25f}, {0.8f, 0.97f}, id, IconStyle::Silhouette);
    ui::label(unseen.object(), "UnseenMark", "?", 64, {0, 0}, {1, 1}, kCellCaught);
    control.icon = &unseen;

    auto& caught = ui::area(cell, "Caught", {0, 0}, {1, 1});
    ui::box(caught, kCellCaught, false);
    portrait(caught, "Picture", {0.2f, 0.25f}, {0.8f, 0.97f}, id, IconStyle::Colour);
    ui::label(caught, "Name", name, 28, {0.02f, 0}, {0.98f, 0.25f}, kInk);
    control.showicon = &caught;
}

// The cells go into the map screen's collection panel (its title and close button are the map
// screen's), or into a panel of their own when the map screen made none.
engine::SceneObject& build_collection_panel(engine::SceneObject& canvas, UIMapController& map) {
    engine::SceneObject* panel = map.DinoPanel.get();
    if (!panel) {
        panel = &ui::area(canvas, "DinoPanel", {0.04f, 0.12f}, {0.96f, 0.88f});
        ui::box(*panel, ui::colors::kPanel);
        ui::button(*panel, "DinosClose", {0.3f, 0.02f}, {0.7f, 0.09f}, map, "CloseDinos", "Close",
                   ui::colors::kRed, kFont);
        panel->set_active(false);
    }
    // Starts at 0.11 to stay clear of the close button, which ends at 0.09 in the panel made
    // above.
    auto& grid = ui::area(*panel, "Grid", {0.03f, 0.11f}, {0.97f, 0.89f});
    const std::vector<DinoState> kinds = dino_kinds();
    // The position in the list serves as the kind id, so dino_kinds() has to be in id order. A
    // shorter list leaves the last places empty, and entries past the 28th get no cell.
    for (int id = 0; id < kColumns * kRows && id < int(kinds.size()); ++id)
        build_cell(grid, id, kinds[std::size_t(id)].DinoName, map);
    return *panel;
}

UIDinoInfoPanelController& build_info_panel(engine::SceneObject& canvas, UIMapController& map,
                                            const CollectionConfig& config) {
    engine::World& world = canvas.world();
    auto& panel = ui::area(canvas, "DinoInfoPanel", {0, 0}, {1, 1});
    ui::box(panel, ui::colors::kShade);
    auto& info = panel.add_component<UIDinoInfoPanelController>();
    info.uimapcontroller = &map;
    info.actionButtonEFX = clip(world, "actionButtonEFX");
    info.CancleButtonEfX = clip(world, "CancleButtonEfX");

    // Below the banner the ads manager shows at the top.
    auto& card = ui::area(panel, "Card", {0.05f, 0.04f}, {0.95f, 0.82f});
    ui::box(card, ui::colors::kPanel);
    info.dinoName = &ui::label(card, "dinoName", "", 72, {0.04f, 0.88f}, {0.96f, 0.97f});
    auto& display = ui::area(card, "Display", {0.17f, 0.53f}, {0.83f, 0.87f});
    // The pictures lie on top of each other in the same area, all hidden, so one at a time can be
    // switched on. Both lists must be filled in id order, since the index is the kind.
    for (int id = 0; id < kDinoKindCount; ++id) {
        engine::RawImage& picture =
            portrait(display, "Dino_" + std::to_string(id), {0, 0}, {1, 1}, id, IconStyle::Colour);
        picture.object().set_active(false);
        info.dinos.push_back(&picture.object());
        info.ButtonSprites.push_back("MoreApp_" + std::to_string(id));
    }
    info.catchDateLabel =
        &ui::label(card, "CatchDate", "", 38, {0.04f, 0.48f}, {0.96f, 0.53f}, kCellCaught);
    info.InfoContent = &ui::label(card, "InfoContent", "", 40, {0.07f, 0.25f}, {0.93f, 0.47f});
    info.InfoContent->alignment = engine::TextAlignment::UpperLeft;

    // This is the first of two listeners: build_collection_ui looks the button up by this name and
    // adds the viewer's Init. If the name changes there, or here alone, the button merely closes
    // the panel.
    ui::button(card, "ARButton", {0.06f, 0.13f}, {0.48f, 0.22f}, info, "closePanelAR", "View in AR",
               ui::colors::kGreen, kFont);
    auto& more = ui::button(card, "MoreButton2", {0.52f, 0.13f}, {0.94f, 0.22f}, info,
                            "ShowDownLoad", "More games", ui::colors::kBlue, kFont);
    // Both fields come from the same object: one is its Button, the other its Image.
    info.MoreButton2 = more.get_component<engine::Button>();
    info.MoreButton = more.get_component<engine::Image>();
    ui::button(card, "InfoClose", {0.3f, 0.025f}, {0.7f, 0.1f}, info, "closePanel", "Close",
               ui::colors::kGrey, kFont);

    auto& offer = ui::area(panel, "DownLoadPanel", {0.1f, 0.36f}, {0.9f, 0.64f});
    ui::box(offer, ui::colors::kBox);
    ui::label(offer, "DownLoadText", "Find more dinosaurs in another of our games?", 44,
              {0.05f, 0.4f}, {0.95f, 0.95f});
    ui::button(offer, "GetApp", {0.08f, 0.08f}, {0.46f, 0.34f}, info, "GETAPP", "Get it",
               ui::colors::kGreen, kFont);
    ui::button(offer, "CancelDownLoad", {0.54f, 0.08f}, {0.92f, 0.34f}, info, "CancelDownLoad",
               "Not now", ui::colors::kGrey, kFont);
    // Hidden separately from the panel, or the offer would already be open when the panel is first
    // shown.
    offer.set_active(false);
    info.DownLoadPanel = &offer;
    panel.set_active(false);
    return info;
}

}  // namespace

CollectionUi build_collection_ui(engine::World& world, UIMapController& map,
                                 const CollectionConfig& config) {
    auto& canvas_object = world.create_object("CollectionCanvas");
    canvas_object.add_component<engine::Canvas>().sort_order = kCanvasOrder;
    CollectionUi ui;
    ui.DinoPanel = &build_collection_panel(canvas_object, map);
    UIDinoInfoPanelController& info = build_info_panel(canvas_object, map, config);
    ui.infoPanel = &info;
    // Matters when the panel was made here; otherwise it stores the panel the map screen already
    // had.
    map.DinoPanel = ui.DinoPanel;
    map.dinoInfopanel = &info;

    const ArViewer viewer = build_ar_viewer(world, map, config.share_link);
    ui.ar = viewer.ar;
    ui.viewer = viewer.camera;
    ui.pet = viewer.pet;
    // The info panel's AR button closes the panel, then opens the viewer.
    if (engine::SceneObject* button = info.object().find_descendant("ARButton"))
        button->get_component<engine::Button>()->on_click.add(
            engine::Ref<engine::Component>(viewer.ar.get()), "Init");
    return ui;
}

}  // namespace game
