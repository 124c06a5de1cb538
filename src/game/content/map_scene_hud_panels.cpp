// The map screen's menu panels: main menu, collection, settings, trophy and the rate prompt.
#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/content/map_scene_hud_parts.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

using engine::Vec2;
namespace colors = ui::colors;

constexpr float kTitleFont = 64;
constexpr float kFont = 48;

// A hidden panel between `min` and `max` of the screen with its title at the top.
engine::SceneObject& panel(engine::SceneObject& canvas, const std::string& name,
                           const std::string& title, Vec2 min, Vec2 max) {
    // min and max are fractions of the canvas, so the panel scales with the screen; its children
    // are placed in fractions of the panel in turn.
    auto& p = ui::area(canvas, name, min, max);
    ui::box(p, colors::kPanel);
    ui::label(p, name + "Title", title, kTitleFont, {0.05f, 0.86f}, {0.95f, 0.98f}, colors::kGold);
    // Hidden before the caller adds the contents, so the panel stays out of sight until something
    // activates it.
    p.set_active(false);
    return p;
}

// A switch row of the settings: its name, and one button whose on and off pictures swap.
void switch_row(engine::SceneObject& settings, UIMapController& map, const std::string& name,
                const std::string& operation, float bottom, engine::Ref<engine::SceneObject>& on,
                engine::Ref<engine::SceneObject>& off) {
    // A row is 0.12 of the panel tall, measured up from bottom: a row at 0.62 ends at 0.74.
    ui::label(settings, name + "Name", name, kFont, {0.08f, bottom}, {0.5f, bottom + 0.12f});
    auto& toggle = ui::area(settings, name + "Switch", {0.55f, bottom}, {0.92f, bottom + 0.12f});
    // The button sits on the parent of both pictures, so a tap runs the same operation whichever
    // picture is showing.
    toggle.add_component<engine::Button>().on_click.add(engine::Ref<engine::Component>(&map),
                                                        operation);
    auto& open = ui::area(toggle, name + "OpenSprite", {0, 0}, {1, 1});
    ui::box(open, colors::kGreen);
    ui::label(open, name + "On", "ON", kFont);
    auto& close = ui::area(toggle, name + "CloseSprite", {0, 0}, {1, 1});
    ui::box(close, colors::kGrey);
    ui::label(close, name + "Off", "OFF", kFont);
    // Both pictures fill the same area and neither is hidden here. The controller fields passed as
    // on and off are what lets it show one and hide the other.
    on = &open;
    off = &close;
}

}  // namespace

// Each panel is made hidden, filled, then stored in the controller's field for it. Operations are
// passed as strings, so a method renamed in the controller must be renamed here too; the compiler
// will not notice a mismatch.
void build_menu_panels(engine::SceneObject& canvas, UIMapController& map) {
    auto& menu = panel(canvas, "MainSelectPanel", "Menu", {0.12f, 0.25f}, {0.88f, 0.75f});
    // The four entries are 0.14 tall with gaps of 0.02, stacked down from 0.8 to 0.18. Another
    // entry would need the others made smaller, as the title begins at 0.86 and Close ends at
    // 0.15.
    ui::button(menu, "MenuDinos", {0.1f, 0.66f}, {0.9f, 0.8f}, map, "ShowDinos", "Collection",
               colors::kBlue, kFont);
    ui::button(menu, "MenuCup", {0.1f, 0.5f}, {0.9f, 0.64f}, map, "ClickCup", "Trophies",
               colors::kOrange, kFont);
    ui::button(menu, "MenuRate", {0.1f, 0.34f}, {0.9f, 0.48f}, map, "ShowRatePanel",
               "Rate the game", colors::kGreen, kFont);
    ui::button(menu, "MenuShare", {0.1f, 0.18f}, {0.9f, 0.32f}, map, "ShareGame", "Share",
               colors::kGrey, kFont);
    ui::button(menu, "MenuClose", {0.3f, 0.03f}, {0.7f, 0.15f}, map, "CloseMainSelect", "Close",
               colors::kRed, kFont);
    map.MainSelectPanel = &menu;

    // Gets just a title and a Close button here, leaving the height between 0.09 and 0.86 free.
    auto& dinos = panel(canvas, "DinoPanel", "Collection", {0.04f, 0.12f}, {0.96f, 0.88f});
    ui::button(dinos, "DinosClose", {0.3f, 0.02f}, {0.7f, 0.09f}, map, "CloseDinos", "Close",
               colors::kRed, kFont);
    map.DinoPanel = &dinos;

    auto& settings = panel(canvas, "SettingPanel", "Settings", {0.1f, 0.28f}, {0.9f, 0.72f});
    // The Music row spans 0.62 to 0.74 and the Sound row 0.44 to 0.56, which leaves room for the
    // clear button ending at 0.36.
    switch_row(settings, map, "Music", "MusciSet", 0.62f, map.MusicOpenSprite,
               map.MusicCloseSprite);
    switch_row(settings, map, "Sound", "SoundSet", 0.44f, map.SoundOpenSprite,
               map.SoundCloseSprite);
    ui::button(settings, "ClearCacheButton", {0.15f, 0.22f}, {0.85f, 0.36f}, map, "ClearCache",
               "Clear saved game", colors::kRed, 44);
    ui::button(settings, "SettingClose", {0.3f, 0.04f}, {0.7f, 0.16f}, map, "CloseSetting", "Close",
               colors::kGrey, kFont);
    map.SettingPanel = &settings;

    auto& cup = panel(canvas, "CupPanel", "Trophies", {0.12f, 0.34f}, {0.88f, 0.66f});
    // Starts empty and is kept in the controller, since its text has to be filled in later; the
    // fixed texts of the other panels are not kept.
    map.CupLabel = &ui::label(cup, "CupLabel", "", kFont, {0.05f, 0.3f}, {0.95f, 0.82f});
    ui::button(cup, "CupClose", {0.3f, 0.05f}, {0.7f, 0.25f}, map, "CloseCup", "Close",
               colors::kGrey, kFont);
    map.CupPanel = &cup;

    auto& rate = panel(canvas, "RatePanel", "Rate Dinoroam", {0.1f, 0.36f}, {0.9f, 0.64f});
    ui::label(rate, "RateText", "Enjoying the hunt? Tell other players!", 44, {0.05f, 0.4f},
              {0.95f, 0.82f});
    // The two buttons share the row evenly, each 0.42 wide, with a gap of 0.04 around the middle.
    ui::button(rate, "RateNow", {0.06f, 0.06f}, {0.48f, 0.32f}, map, "Rate", "Rate", colors::kGreen,
               kFont);
    ui::button(rate, "RateLaterButton", {0.52f, 0.06f}, {0.94f, 0.32f}, map, "RateLater", "Later",
               colors::kGrey, kFont);
    map.RatePanel = &rate;
}

}  // namespace game
