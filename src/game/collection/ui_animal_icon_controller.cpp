/*
 * Keeps one collection cell in step with the saved preferences and passes a tap on to the info
 * panel. Each enable runs initInfo, which finds the catalogue entry and sets the cell's visuals
 * from caught(). A tap reaches the panel through the map controller and fills it from that same
 * entry, so a cell whose lookup failed opens nothing.
 */
#include "game/collection/ui_animal_icon_controller.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/collection/ui_dino_info_panel_controller.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/shell/sound_manager.h"
#include "game/state/dino_data.h"
#include "game/state/preference_keys.h"

namespace game {

UIAnimalIconController::UIAnimalIconController() {
    bind("dinoItemClick", [this] { dinoItemClick(); });
}

bool UIAnimalIconController::caught() const {
    // A missing key reads as 0, so a kind with nothing stored counts as not caught.
    return world().preferences().GetInt(prefs_keys::keyed(prefs_keys::kDinosaurIdPrefix, id), 0) ==
           1;
}

void UIAnimalIconController::initInfo() {
    // The pointer is kept after the first success; a failed lookup leaves the visuals untouched
    // and is tried again on the next enable.
    if (!dinodata) {
        if (const DinoData* catalogue = DinoData::Instance(world()))
            dinodata = catalogue->GetDino(id);
        if (!dinodata) return;
    }
    const bool is_caught = caught();
    if (engine::Graphic* placeholder = icon.get()) placeholder->object().set_active(!is_caught);
    if (engine::SceneObject* picture = showicon.get()) picture->set_active(is_caught);
    if (engine::Button* button = uibutton.get()) button->interactable = is_caught;
}

void UIAnimalIconController::dinoItemClick() {
    if (SoundManager* sound = SoundManager::instance(world())) sound->playUIEfx(confrimButtonEFX);
    UIMapController* map = uimapcontroller.get();
    auto* panel =
        map ? dynamic_cast<UIDinoInfoPanelController*>(map->dinoInfopanel.get()) : nullptr;
    // Both checks log before the return, so one tap reports both gaps when both exist.
    if (!dinodata) engine::Log::info("dinodata == null");
    if (!panel) engine::Log::info("dinoInfopanel == null");
    if (!dinodata || !panel) return;
    if (engine::SceneObject* collection = map->DinoPanel.get()) collection->set_active(false);
    panel->object().set_active(true);
    panel->InitDinoInfoUI(*dinodata);
}

}  // namespace game
