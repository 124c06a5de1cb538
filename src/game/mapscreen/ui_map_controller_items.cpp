#include "game/mapscreen/ui_map_controller.h"
#include "game/state/game_data_manager.h"

namespace game {

void UIMapController::bind_item_operations() {}

// Nothing of a lure or of magic boots carries into a new map screen.
void UIMapController::LureInit() {
    if (GameDataManager* data = store()) data->IsUseLure = false;
}

void UIMapController::MagicBootsInit() {
    if (GameDataManager* data = store()) data->IsUseMagicBoots = false;
}

}  // namespace game
