// The heads-up display over the map (the controller's CommonPanel).
#include "engine/world.h"
#include "game/content/map_scene_hud_parts.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

using engine::Vec2;
namespace colors = ui::colors;

constexpr float kCountFont = 60;
constexpr float kButtonFont = 44;

// A count box of the top bar: a coloured token with its letter and the count beside it.
engine::Text& counter(engine::SceneObject& hud, const std::string& name, float y,
                      engine::Color token, const char* letter) {
    // Hung from the top left corner, so y is negative and a lower value puts the box further down.
    auto& holder = ui::placed(hud, name + "Box", {0, 1}, {230, y}, {380, 120});
    // False keeps the box from catching taps, so a tap on a counter is not taken by it.
    ui::box(holder, colors::kShade, false);
    // The fractions make the token square: 0.24 of the 380 width and 0.76 of the 120 height are
    // both 91.2 units. Changing the holder's size means changing these too.
    auto& icon = ui::area(holder, name + "Icon", {0.04f, 0.12f}, {0.28f, 0.88f});
    ui::box(icon, token, false);
    ui::label(icon, name + "Letter", letter, 52, {0, 0}, {1, 1},
              engine::Color{0.1f, 0.1f, 0.1f, 1});
    // The count starts at 0.32, just past the token's end at 0.28, and is left-aligned so that
    // longer numbers grow away from the token.
    auto& count = ui::label(holder, name, "0", kCountFont, {0.32f, 0}, {0.96f, 1});
    count.alignment = engine::TextAlignment::MiddleLeft;
    return count;
}

// A bottom-row button with a caption and a count badge at its upper right.
engine::SceneObject& item_button(engine::SceneObject& hud, UIMapController& map,
                                 const std::string& name, float x, const std::string& operation,
                                 engine::Color color, const std::string& caption) {
    // x is a fraction of the screen width, while the height above the bottom edge is fixed at 190
    // units.
    auto& button = ui::placed(hud, name, {x, 0}, {0, 190}, {236, 210});
    ui::button_on(button, map, operation, color);
    ui::label(button, name + "Caption", caption, kButtonFont, {0, 0.05f}, {1, 0.95f});
    return button;
}

engine::Text& badge(engine::SceneObject& button, const std::string& name) {
    // Reaches past 1 on purpose, so the badge overhangs the corner: on a 236 by 210 button it
    // sticks out about 9 units to the right and 17 above.
    auto& holder = ui::area(button, name + "Badge", {0.64f, 0.7f}, {1.04f, 1.08f});
    ui::box(holder, colors::kRed, false);
    return ui::label(holder, name, "0", 48);
}

}  // namespace

void build_hud(engine::SceneObject& canvas, UIMapController& map) {
    auto& hud = ui::area(canvas, "CommonPanel", {0, 0}, {1, 1});
    map.CommonPanel = &hud;

    // Below the top banner, which is 60 device units tall on a phone-sized screen.
    map.CoinNumberLabel = &counter(hud, "CoinNumberLabel", -395, colors::kGold, "C");
    // 135 units below the coin box, which leaves a gap of 15 between boxes 120 tall. The Settings
    // and Menu buttons use the same two heights, so both columns line up.
    map.BallNumberLabel =
        &counter(hud, "BallNumberLabel", -530, engine::Color{0.95f, 0.95f, 0.95f, 1}, "B");

    ui::button(ui::placed(hud, "Right", {1, 1}, {-140, -395}, {240, 120}), "SettingsButton", {0, 0},
               {1, 1}, map, "ShowSetting", "Settings", colors::kGrey, kButtonFont);
    ui::button(ui::placed(hud, "Right2", {1, 1}, {-140, -530}, {240, 120}), "MenuButton", {0, 0},
               {1, 1}, map, "ShowMainSelect", "Menu", colors::kGrey, kButtonFont);
    // Offset 410 from the bottom to clear the button row, which sits at 190 and is 210 tall.
    ui::button(ui::placed(hud, "Right3", {1, 0}, {-170, 410}, {300, 120}), "CoinVideoButton",
               {0, 0}, {1, 1}, map, "WatchVideo", "Video +10 C", colors::kBlue, 42);

    // The row's four x values mirror around the middle: 0.135 with 0.865, and 0.378 with 0.622.
    // Moving one button means moving its partner.
    auto& lure = item_button(hud, map, "LureButton", 0.135f, "UseLure", colors::kGreen, "Lure");
    map.LureNumberLabel = &badge(lure, "LureNumberLabel");
    item_button(hud, map, "CollectionButton", 0.378f, "ShowDinos", colors::kBlue, "Dinos");
    item_button(hud, map, "ShopButton", 0.622f, "ShowShop", colors::kOrange, "Shop");

    // Takes the row's last slot with item_button's position and size, but is built by hand because
    // item_button does not hand back its caption, which the controller needs here.
    auto& boots = ui::placed(hud, "MagicBootsButton", {0.865f, 0}, {0, 190}, {236, 210});
    ui::button_on(boots, map, "UseMagicBoots", engine::Color{0.55f, 0.3f, 0.75f, 1});
    map.MagicBootsNameLabel =
        &ui::label(boots, "MagicBootsNameLabel", "Boots", kButtonFont, {0, 0.05f}, {1, 0.95f});
    auto& time = ui::label(boots, "MagicBootsTimeLabel", "03:00", 52, {0, 0.05f}, {1, 0.95f});
    // The time label covers the same area as the name label, so it starts hidden to keep the two
    // texts from overlapping.
    time.object().set_active(false);
    map.MagicBootsTimeLabel = &time;
    map.MagicBootsNumberLabel = &badge(boots, "MagicBootsNumberLabel");
}

}  // namespace game
