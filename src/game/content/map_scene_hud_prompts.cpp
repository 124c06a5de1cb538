// The map screen's prompts and badges: the reach and cooling prompt, the no-GPS prompt, the
// warning at start (above the bottom buttons, leaving the avatar and the streets around it free
// to tap and drag), the not-enough-coins panel and the two reward badges.
#include "engine/world.h"
#include "game/content/map_scene_hud_parts.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

using engine::Vec2;
namespace colors = ui::colors;

constexpr float kFont = 48;

// A hidden box with a message and one button.
engine::SceneObject& message_box(engine::SceneObject& canvas, UIMapController& map,
                                 const std::string& name, const std::string& text, Vec2 min,
                                 Vec2 max, const std::string& operation,
                                 const std::string& caption) {
    auto& box = ui::area(canvas, name, min, max);
    ui::box(box, colors::kPanel);
    if (!text.empty()) ui::label(box, name + "Text", text, kFont, {0.06f, 0.36f}, {0.94f, 0.94f});
    ui::button(box, name + "Button", {0.3f, 0.07f}, {0.7f, 0.3f}, map, operation, caption,
               colors::kGreen, kFont);
    box.set_active(false);
    return box;
}

// A reward badge in the middle of the screen, not catching taps.
engine::SceneObject& reward_badge(engine::SceneObject& canvas, const std::string& name,
                                  engine::Color color) {
    auto& badge = ui::area(canvas, name, {0.25f, 0.55f}, {0.75f, 0.63f});
    ui::box(badge, color, false);
    badge.set_active(false);
    return badge;
}

}  // namespace

void build_prompts(engine::SceneObject& canvas, UIMapController& map) {
    auto& prompt = message_box(canvas, map, "ShowPrompt", "", {0.1f, 0.4f}, {0.9f, 0.6f},
                               "HideTryLater", "OK");
    map.PromptOne = &ui::label(prompt, "PromptOne", "Too far away. Walk closer to it.", kFont,
                               {0.06f, 0.36f}, {0.94f, 0.94f})
                         .object();
    map.PromptTwo = &ui::label(prompt, "PromptTwo", "This supply point is recharging. Try later.",
                               kFont, {0.06f, 0.36f}, {0.94f, 0.94f})
                         .object();
    map.ShowPrompt = &prompt;

    map.ShowNoGpsPrompt =
        &message_box(canvas, map, "ShowNoGpsPrompt",
                     "No GPS signal. Go outside and turn on location to find dinosaurs.",
                     {0.1f, 0.38f}, {0.9f, 0.62f}, "CloseNoGPS", "OK");
    map.Panel_Warning = &message_box(
        canvas, map, "Panel_Warning",
        "Watch your surroundings while you play. Never play while driving or crossing a street.",
        {0.04f, 0.17f}, {0.96f, 0.33f}, "CloseWarningPanel", "I will");
    map.NoEnoughCoin = &message_box(canvas, map, "NoEnoughCoin",
                                    "Not enough coins. Supply points and videos give more.",
                                    {0.1f, 0.4f}, {0.9f, 0.6f}, "CloseNoCoin", "OK");

    auto& coins = reward_badge(canvas, "CoinAdsRes", colors::kGold);
    map.CoinsNumber =
        &ui::label(coins, "CoinsNumber", "", 64, {0, 0}, {1, 1}, engine::Color{0.15f, 0.1f, 0, 1});
    map.CoinAdsRes = &coins;
    auto& balls = reward_badge(canvas, "BallAdsRes", colors::kGreen);
    ui::label(balls, "BallAdsAmount", "+ 3 Catch balls", 60);
    map.BallAdsRes = &balls;
}

}  // namespace game
