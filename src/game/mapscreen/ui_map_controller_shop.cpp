#include "engine/log.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {

void UIMapController::bind_shop_operations() {
    bind("ShowShop", [this] { ShowShop(); });
    bind("ShowNoMoreDinoBall", [this] { ShowNoMoreDinoBall(); });
    bind("CloseShop", [this] { CloseShop(); });
    bind("ShowNoCoin", [this] { ShowNoCoin(); });
    bind("CloseNoCoin", [this] { CloseNoCoin(); });
    bind("ShowCoinShop", [this] { ShowCoinShop(); });
    bind("CloseCoinShop", [this] { CloseCoinShop(); });
}

void UIMapController::ShowShop() {
    PlayAudio(PanelShowAudio);
    if (state_ == MapState::OnCatch) shop_over_catch_ = true;
    set_shown(MainSelectPanel, false);
    set_CurrentMapState(MapState::OnPanelShow);
    set_shown(ShopPanel, true);
}

void UIMapController::ShowNoMoreDinoBall() {
    PlayAudio(PanelShowAudio);
    set_shown(ShopPanel, true);
}

// Opened from the catch screen the shop hands the screen back to it: the state returns to
// OnCatch, so map taps stay blocked until the catch screen itself ends.
void UIMapController::CloseShop() {
    PlayAudio(ButtonClickAudio);
    const bool over_catch = shop_over_catch_ && state_ != MapState::OnMap;
    shop_over_catch_ = false;
    set_CurrentMapState(over_catch ? MapState::OnCatch : MapState::OnMap);
    if (!OnCloseShop.empty()) OnCloseShop.raise();
    close_through_ads(ShopPanel);
    // The banner stays away while the catch screen is up, as GoCatch left it.
    if (!over_catch) show_top_banner();
}

void UIMapController::ShowNoCoin() {
    set_shown(NoEnoughCoin, true);
    set_CurrentMapState(MapState::OnPanelShow);
}

void UIMapController::CloseNoCoin() {
    PlayAudio(ButtonClickAudio);
    set_shown(NoEnoughCoin, false);
    set_CurrentMapState(MapState::OnMap);
}

void UIMapController::ShowCoinShop() {
    PlayAudio(PanelShowAudio);
}

void UIMapController::CloseCoinShop() {
    PlayAudio(PanelShowAudio);
}

}  // namespace game
