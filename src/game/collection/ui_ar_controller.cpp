/*
 * Swaps the map screen for the AR viewer and back by toggling the two screens' objects, the map
 * camera, the map state, the music and the boots' stick. Init and EndAR mirror each other except
 * for the ads, which only the way back involves. References are checked one by one, so an unset
 * one skips just its own step.
 */
#include "game/collection/ui_ar_controller.h"

#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/location/on_screen_joystick.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/shell/sound_manager.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

// The magic boots' touch stick stays off while the viewer is open.
void set_boots_stick(engine::World& world, bool on) {
    GameDataManager* store = GameDataManager::Instance(world);
    // Without a store, or with the boots not in use, the stick is left as it is in both
    // directions.
    if (store && store->IsUseMagicBoots)
        world.service<OnScreenJoystick>().set_touch_controls_enabled(on);
}

}  // namespace

UIARController::UIARController() {
    bind("Init", [this] { Init(); });
    bind("EndAR", [this] { EndAR(); });
}

void UIARController::Init() {
    if (engine::SceneObject* map = Panel_Map.get()) map->set_active(false);
    if (engine::SceneObject* panel = Panel_AR.get()) panel->set_active(true);
    if (engine::SceneObject* set = AR_Pet.get()) set->set_active(true);
    if (engine::Camera* camera = MainCamera.get()) camera->set_enabled(false);
    if (UIMapController* map = mapController.get())
        map->set_CurrentMapState(UIMapController::MapState::OnAR);
    if (SoundManager* sound = SoundManager::instance(world())) sound->PlayBGMAR();
    set_boots_stick(world(), false);
}

void UIARController::EndAR() {
    MobileAdsManager* ads = MobileAdsManager::Instance(world());
    if (engine::SceneObject* set = AR_Pet.get()) {
        // With an ads manager the set is passed on and not deactivated by this method itself;
        // without one it is switched off directly, so the way back works either way.
        if (ads)
            ads->ShowPanelAds(set);
        else
            set->set_active(false);
    }
    if (engine::SceneObject* panel = Panel_AR.get()) panel->set_active(false);
    if (engine::Camera* camera = MainCamera.get()) camera->set_enabled(true);
    if (engine::SceneObject* map = Panel_Map.get()) map->set_active(true);
    if (UIMapController* map = mapController.get())
        map->set_CurrentMapState(UIMapController::MapState::OnMap);
    if (SoundManager* sound = SoundManager::instance(world())) sound->PlayBGMMap();
    set_boots_stick(world(), true);
    if (ads) ads->ShowBannerAds(ScreenAnchor::UpperCenter);
}

}  // namespace game
