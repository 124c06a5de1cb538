// The shop panel with its offers, the confirmation box and the shop's not-enough-coins box.
#include <array>

#include "engine/world.h"
#include "game/content/map_scene_hud_parts.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/mapscreen/ui_shop_panel_controller.h"

namespace game {
namespace {

using engine::Vec2;
namespace colors = ui::colors;

constexpr float kFont = 46;

// Prices and counts stay text because bind_offer takes them in that form. The caption is written
// out separately, so a changed count has to be changed in both places.
struct Offer {
    const char* count;
    const char* price;
    const char* item;
    const char* caption;  // what the player reads
};

// A new player holds 100 coins: two packs of balls, or a lure and some balls.
constexpr std::array kOffers{
    Offer{"10", "50", "CatchBall", "10 Catch balls"},
    Offer{"30", "120", "CatchBall", "30 Catch balls"},
    Offer{"1", "60", "Lure", "1 Lure"},
    Offer{"3", "150", "Lure", "3 Lures"},
    Offer{"1", "80", "MagicBoots", "1 Magic boots"},
    Offer{"3", "200", "MagicBoots", "3 Magic boots"},
};

// Builds one row from its top edge down. The operation name that bind_offer returns ties the row
// together: it names the row object, is the operation its button sends to the shop controller, and
// prefixes the names of the caption and price objects.
void offer_row(engine::SceneObject& shop, UIShopPanelController& controller, const Offer& offer,
               float top) {
    const std::string operation = controller.bind_offer(offer.count, offer.price, offer.item);
    // A row is 0.095 of the panel high while build_shop steps down by 0.105, which leaves a gap of
    // 0.01 between rows.
    auto& row = ui::area(shop, operation, {0.05f, top - 0.095f}, {0.95f, top});
    ui::button_on(row, controller, operation, colors::kBox);
    auto& caption =
        ui::label(row, operation + "Caption", offer.caption, kFont, {0.04f, 0}, {0.64f, 1});
    caption.alignment = engine::TextAlignment::MiddleLeft;
    auto& price = ui::area(row, operation + "Price", {0.66f, 0.12f}, {0.97f, 0.88f});
    ui::box(price, colors::kGold, false);
    // The unit is added for display here; the offer's own price stays a bare number for
    // bind_offer.
    ui::label(price, operation + "PriceText", std::string(offer.price) + " C", kFont, {0, 0},
              {1, 1}, engine::Color{0.15f, 0.1f, 0, 1});
}

}  // namespace

// The controller sits on the shop panel, but the confirmation and not-enough-coins boxes hang from
// the canvas, so switching the panel off does not switch them off with it. The video and close
// buttons call the map controller; the offers and the buttons of both boxes call the shop
// controller.
void build_shop(engine::SceneObject& canvas, UIMapController& map) {
    engine::World& world = canvas.world();
    auto& shop = ui::area(canvas, "ShopPanel", {0.04f, 0.05f}, {0.96f, 0.8f});
    ui::box(shop, colors::kPanel);
    auto& controller = shop.add_component<UIShopPanelController>();
    controller.uiMapControl = &map;
    controller.actionButtonEFX = clip_or_silent(world, "actionButtonEFX");
    controller.ConfrimButtonEFX = clip_or_silent(world, "ConfrimButtonEFX");
    controller.BuyOk = clip_or_silent(world, "BuyOk");

    ui::label(shop, "ShopTitle", "Shop", 68, {0.05f, 0.9f}, {0.6f, 0.99f}, colors::kGold);
    auto& coins = ui::area(shop, "ShopCoins", {0.58f, 0.91f}, {0.95f, 0.98f});
    ui::box(coins, colors::kShade, false);
    controller.userCoinLabel = &ui::label(coins, "userCoinLabel", "0", 54);

    // The six rows start at 0.885, 0.78, 0.675, 0.57, 0.465 and 0.36, and the last one ends at
    // 0.265, just above the video buttons' top at 0.225. A seventh would span 0.255 to 0.16 and
    // cover them, so another offer needs a new layout.
    float top = 0.885f;
    for (const Offer& offer : kOffers) {
        offer_row(shop, controller, offer, top);
        top -= 0.105f;
    }
    ui::button(shop, "ShopCoinVideo", {0.05f, 0.135f}, {0.49f, 0.225f}, map, "WatchVideo",
               "Video: +10 C", colors::kBlue, 42);
    ui::button(shop, "ShopItemVideo", {0.51f, 0.135f}, {0.95f, 0.225f}, map, "WatchVideoForProps",
               "Video: items", colors::kBlue, 42);
    ui::button(shop, "ShopClose", {0.3f, 0.02f}, {0.7f, 0.11f}, map, "CloseShop", "Close",
               colors::kRed, 50);
    // Switched off once its contents are in place; the map controller gets the pointer through
    // which the panel can be reached.
    shop.set_active(false);
    map.ShopPanel = &shop;

    auto& confirm = ui::area(canvas, "buyConfirm", {0.1f, 0.38f}, {0.9f, 0.62f});
    ui::box(confirm, colors::kPanel);
    controller.BuyContent =
        &ui::label(confirm, "BuyContent", "", 50, {0.05f, 0.62f}, {0.95f, 0.92f});
    auto& need = ui::area(confirm, "NeedCoin", {0.3f, 0.38f}, {0.7f, 0.58f});
    ui::box(need, colors::kGold, false);
    // The amount and its unit are separate labels, so whoever sets the amount writes the number
    // alone.
    controller.needCoinLabel = &ui::label(need, "needCoinLabel", "", 54, {0, 0}, {0.75f, 1},
                                          engine::Color{0.15f, 0.1f, 0, 1});
    ui::label(need, "NeedCoinUnit", "C", 54, {0.7f, 0}, {0.95f, 1},
              engine::Color{0.15f, 0.1f, 0, 1});
    ui::button(confirm, "BuyOkButton", {0.06f, 0.07f}, {0.48f, 0.3f}, controller, "buyItem", "Buy",
               colors::kGreen, 50);
    ui::button(confirm, "BuyCancel", {0.52f, 0.07f}, {0.94f, 0.3f}, controller, "closeBuyConfirm",
               "Cancel", colors::kGrey, 50);
    confirm.set_active(false);
    controller.buyConfirm = &confirm;

    auto& nocoin = ui::area(canvas, "nocoin", {0.1f, 0.4f}, {0.9f, 0.6f});
    ui::box(nocoin, colors::kPanel);
    ui::label(nocoin, "nocoinText", "Not enough coins. Watch a video or visit supply points.", 46,
              {0.06f, 0.36f}, {0.94f, 0.94f});
    ui::button(nocoin, "nocoinClose", {0.3f, 0.07f}, {0.7f, 0.3f}, controller, "closeNoCoinBox",
               "OK", colors::kGreen, 50);
    nocoin.set_active(false);
    controller.nocoin = &nocoin;
}

}  // namespace game
