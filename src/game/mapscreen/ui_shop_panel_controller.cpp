/*
 * Sells items for coins in two steps. A press on an offer runs itemClick, which checks the offer
 * and the balance, keeps it in itemCount, cost and itemname, and opens the confirm box. buyItem
 * then works from those three fields, so it relies on an itemClick having come before it.
 */
#include "game/mapscreen/ui_shop_panel_controller.h"

#include <charconv>
#include <optional>

#include "engine/log.h"
#include "engine/world.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/mapscreen/ui_objects.h"
#include "game/shell/sound_manager.h"
#include "game/state/game_data_manager.h"

namespace game {

namespace {

std::optional<int> parse_count(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from zero up: "12" gives 12, while "12a", "-1", an empty
    // text or a value too large for int gives nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

void play_ui(engine::World& world, const UIShopPanelController::Clip& clip) {
    if (auto* sound = SoundManager::instance(world); sound && clip) sound->playUIEfx(clip);
}

// The count an item name adds to; null for a name the shop does not sell.
void (GameDataManager::*adder_of(const std::string& item))(int) {
    if (item == "CatchBall") return &GameDataManager::addDinoBall;
    if (item == "Lure") return &GameDataManager::addLure;
    if (item == "MagicBoots") return &GameDataManager::addBoots;
    return nullptr;
}

}  // namespace

UIShopPanelController::UIShopPanelController() {
    bind("buyItem", [this] { buyItem(); });
    bind("closeBuyConfirm", [this] { closeBox(buyConfirm); });
    bind("closeNoCoinBox", [this] { closeBox(nocoin); });
}

std::string UIShopPanelController::bind_offer(const std::string& count, const std::string& price,
                                              const std::string& item) {
    // A count of "5" and the item "Lure" give "Buy5Lure". The price is not part of the name, so
    // offers need to differ in count or item to have names of their own.
    std::string name = "Buy" + count + item;
    bind(name, [this, count, price, item] { itemClick(count, price, item); });
    return name;
}

void UIShopPanelController::on_enable() {
    refresh_coins();
}

void UIShopPanelController::refresh_coins() {
    if (GameDataManager* data = GameDataManager::Instance(world()))
        set_text(userCoinLabel, std::to_string(data->User_coin()));
}

void UIShopPanelController::itemClick(const std::string& count, const std::string& price,
                                      const std::string& item) {
    play_ui(world(), actionButtonEFX);
    const auto parsed_count = parse_count(count);
    const auto parsed_cost = parse_count(price);
    // An offer the shop cannot honour would take coins for nothing: refuse it.
    if (!parsed_count || !parsed_cost || !adder_of(item)) {
        engine::Log::error("Shop offer \"" + count + "\" \"" + price + "\" \"" + item +
                           "\" is not a count, a price and an item the shop sells");
        return;
    }
    itemCount = *parsed_count;
    cost = *parsed_cost;
    itemname = item;
    GameDataManager* data = GameDataManager::Instance(world());
    if (!data) return;
    // A balance equal to the price is enough: 100 coins buy an offer of 100.
    if (data->User_coin() < cost) {
        set_shown(nocoin, true);
        return;
    }
    set_text(needCoinLabel, price);
    set_text(BuyContent, "to buy " + count + " " + item);
    set_shown(buyConfirm, true);
}

void UIShopPanelController::buyItem() {
    play_ui(world(), BuyOk);
    closeBox(buyConfirm);
    GameDataManager* data = GameDataManager::Instance(world());
    // The item is looked up again before any coins are taken, so an unknown or unset name costs
    // nothing.
    auto adder = adder_of(itemname);
    if (!data || !adder) return;
    data->set_User_coin(data->User_coin() - cost);
    engine::Log::info("itemname:" + itemname);
    (data->*adder)(itemCount);
    refresh_coins();
    // The map screen shows its own coin and item counts, which would stay stale without this
    // refresh.
    if (UIMapController* map = uiMapControl.get()) map->InitData();
}

void UIShopPanelController::closeBox(const engine::Ref<engine::SceneObject>& box) {
    play_ui(world(), ConfrimButtonEFX);
    set_shown(box, false);
}

}  // namespace game
