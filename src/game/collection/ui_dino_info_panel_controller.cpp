/*
 * Fills the panel for one dinosaur kind and answers its buttons. InitDinoInfoUI must come first:
 * it builds mDinoInfo from the entry, shows the kind's display object and stores the id for the AR
 * viewer. The close methods rely on the dinoObj it leaves behind to hide that object again, and
 * GETAPP relies on mDinoInfo to pick the store address.
 */
#include "game/collection/ui_dino_info_panel_controller.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/catching/store_links.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/shell/sound_manager.h"
#include "game/state/preference_keys.h"
#include "platform/system_devices.h"

namespace game {
namespace {}

UIDinoInfoPanelController::UIDinoInfoPanelController() {
    bind("closePanel", [this] { closePanel(); });
    bind("closePanelAR", [this] { closePanelAR(); });
    bind("RemoveDino", [this] { RemoveDino(); });
    bind("ShowDownLoad", [this] { ShowDownLoad(); });
    bind("CancelDownLoad", [this] { CancelDownLoad(); });
    bind("GETAPP", [this] { GETAPP(); });
}

void UIDinoInfoPanelController::play(const Clip& clip) const {
    if (SoundManager* sound = SoundManager::instance(world())) sound->playUIEfx(clip);
}

engine::SceneObject* UIDinoInfoPanelController::display_of(int id) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // With 28 slots, ids 0 to 27 pass and 28 gives null, so callers check the result.
    if (id < 0 || id >= static_cast<int>(dinos.size())) return nullptr;
    return dinos[std::size_t(id)].get();
}

void UIDinoInfoPanelController::InitDinoInfoUI(const DinoState& entry) {
    engine::Preferences& prefs = world().preferences();
    mDinoInfo =
        DinoInfo(world(), entry.id, entry.DinoName, entry.CatchTime(prefs), entry.infoContent);
    dinoid = entry.id;
    engine::SceneObject* display = display_of(dinoid);
    if (display)
        display->set_active(true);
    else
        engine::Log::error("Info panel: no display object for dinosaur " + std::to_string(dinoid));
    // ButtonSprites is checked against its own length, which need not match that of dinos; an id
    // past its end leaves the previous pictures in place.
    if (dinoid >= 0 && dinoid < static_cast<int>(ButtonSprites.size())) {
        const std::string& sprite = ButtonSprites[std::size_t(dinoid)];
        if (engine::Button* button = MoreButton2.get()) {
            // The pressed picture is set along with the resting one, or the button would keep the
            // pressed picture of the kind shown before.
            button->pressed_sprite = sprite;
            if (auto* image = button->object().get_component<engine::Image>())
                image->sprite = sprite;
        }
        if (engine::Image* image = MoreButton.get()) image->sprite = sprite;
    }
    // Stored even when null, so that closing does not act on the object of an earlier opening.
    dinoObj = display;
    if (engine::Text* name = dinoName.get()) name->text = mDinoInfo.PetName();
    if (engine::Text* text = InfoContent.get()) text->text = mDinoInfo.InfoContent();
    // An empty catch date clears the label instead of leaving "Caught on" with nothing after it.
    if (engine::Text* date = catchDateLabel.get())
        date->text = mDinoInfo.CatchDate().empty() ? "" : "Caught on " + mDinoInfo.CatchDate();
    prefs.SetInt(prefs_keys::kARDinoid, dinoid);
}

void UIDinoInfoPanelController::closePanel() {
    MobileAdsManager* ads = MobileAdsManager::Instance(world());
    // Without an ads manager the panel is switched off here; the steps below run in both cases.
    if (ads)
        ads->ShowPanelAds(&object());
    else
        object().set_active(false);
    play(CancleButtonEfX);
    if (engine::SceneObject* display = dinoObj.get()) display->set_active(false);
    if (UIMapController* map = uimapcontroller.get())
        map->set_CurrentMapState(UIMapController::MapState::OnMap);
    if (ads) ads->ShowBannerAds(ScreenAnchor::UpperCenter);
}

// Unlike closePanel, this calls no ads and leaves the map state alone.
void UIDinoInfoPanelController::closePanelAR() {
    play(CancleButtonEfX);
    if (engine::SceneObject* display = dinoObj.get()) display->set_active(false);
    object().set_active(false);
}

void UIDinoInfoPanelController::RemoveDino() {
    play(actionButtonEFX);
}

void UIDinoInfoPanelController::ShowDownLoad() {
    play(CancleButtonEfX);
    if (engine::SceneObject* panel = DownLoadPanel.get()) panel->set_active(true);
}

void UIDinoInfoPanelController::CancelDownLoad() {
    play(CancleButtonEfX);
    if (engine::SceneObject* panel = DownLoadPanel.get()) panel->set_active(false);
}

void UIDinoInfoPanelController::GETAPP() {
    play(CancleButtonEfX);
    if (engine::SceneObject* panel = DownLoadPanel.get()) panel->set_active(false);
    // The id is that of the entry last given to InitDinoInfoUI.
    platform::open_address(world(), world().service<StoreLinks>().address_for(mDinoInfo.ID()));
}

}  // namespace game
