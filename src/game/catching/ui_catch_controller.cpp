/*
 * Turns button presses and calls from the ball and the map screen into visibility changes, sounds
 * and calls to the camera component. The camera-background setting lives in GameDataManager's
 * IsARModel: the two switch pictures are redrawn from it, and ChangeARState is called after it has
 * changed. SetCatchState prepares the screen, ShowCatchSuccessPanel records the kind whose page
 * GETAPP later opens, and BackMap clears the screen again. The shop subscription lasts from
 * on_enable to on_disable.
 */
#include "game/catching/ui_catch_controller.h"

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/catching/ar_camera_controller.h"
#include "game/catching/store_links.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/mapscreen/ui_objects.h"
#include "game/shell/sound_manager.h"
#include "game/state/game_data_manager.h"
#include "platform/system_devices.h"

namespace game {

UICatchController::UICatchController() {
    bind("SetCatchState", [this] { SetCatchState(); });
    bind("SetCatchBallCount", [this] { SetCatchBallCount(); });
    bind("ChangeARToggle", [this] { ChangeARToggle(); });
    bind("tackPhoto", [this] { tackPhoto(); });
    bind("closePhoto", [this] { closePhoto(); });
    bind("BackMap", [this] { BackMap(); });
    bind("BackMapSuccess", [this] { BackMapSuccess(); });
    bind("HideCatchSuccessPanel", [this] { HideCatchSuccessPanel(); });
    bind("UseBaits", [this] { UseBaits(); });
    bind("ShowDownLoad", [this] { ShowDownLoad(); });
    bind("CancelDownLoad", [this] { CancelDownLoad(); });
    bind("GETAPP", [this] { GETAPP(); });
    bind("showNomoreDinoBall", [this] { showNomoreDinoBall(); });
}

void UICatchController::on_enable() {
    if (auto* map = uiMapControl.get())
        shopToken_ = map->OnCloseShop.subscribe([this] { OnShopClosed(); });
}

// Token 0 stands for "not subscribed". Clearing it keeps a later disable from unsubscribing the
// same token twice, also when on_enable found no map and never subscribed.
void UICatchController::on_disable() {
    if (auto* map = uiMapControl.get(); map && shopToken_) map->OnCloseShop.unsubscribe(shopToken_);
    shopToken_ = 0;
}

// Rereads the ball count from the store, since balls may have been bought while the shop was open.
void UICatchController::OnShopClosed() {
    set_shown(Animals, true);
    set_shown(CatchCircle, true);
    SetCatchBallCount();
}

void UICatchController::SetCatchState() {
    if (auto* sound = SoundManager::instance(world())) sound->PlayBGMCatch();
    UseBaitsCount = 0;
    // Only the switch pictures follow the stored setting here; ChangeARState is not called,
    // because the setting itself has not changed.
    show_switch(GameDataManager::Instance(world())->IsARModel);
    ShowUI();
    set_shown(CameraParent, true);
    set_shown(Catch_AnimalsPos, true);
}

// Exactly one of the two pictures is meant to show, so both are set together.
void UICatchController::show_switch(bool on) {
    set_shown(VROpen, on);
    set_shown(VRClose, !on);
}

void UICatchController::SetCatchBallCount() {
    set_text(CatchBallCount, std::to_string(GameDataManager::Instance(world())->User_dinoball()));
}

void UICatchController::HideUI() {
    set_shown(CommonPanel, false);
}
void UICatchController::ShowUI() {
    set_shown(CommonPanel, true);
}
void UICatchController::ShowMissLabel() {
    set_shown(MissLabel, true);
}
void UICatchController::HideMissLabel() {
    set_shown(MissLabel, false);
}
void UICatchController::ShowRelease() {
    set_shown(ReleaseLabel, true);
}
void UICatchController::HideRelease() {
    set_shown(ReleaseLabel, false);
}
void UICatchController::ShowCatch() {
    set_shown(CatchLabel, true);
}
void UICatchController::HideCatch() {
    set_shown(CatchLabel, false);
}

void UICatchController::ShowCatchSuccessPanel(const DinoInfo& record) {
    set_text(AnimalName, record.petName);
    set_text(AnimalInfo, record.infoContent);
    // Kept for GETAPP, which runs later from a button and has no record at hand.
    PetId_ = record.id;
    // Ids 0 to 27 pick their own picture; others, such as 28 or -1, get picture 9. This matches
    // StoreLinks' fallback kind, so picture and opened page belong together; change both or
    // neither.
    const std::string& sprite = PetId_ >= 0 && PetId_ < static_cast<int>(ButtonSprites.size())
                                    ? ButtonSprites[PetId_]
                                    : ButtonSprites[9];
    if (auto* image = MoreButton.get()) image->sprite = sprite;
    // The pressed and the normal picture are both replaced, otherwise the button would show
    // another kind's picture in one of its two states.
    if (auto* button = MoreButton2.get()) {
        button->pressed_sprite = sprite;
        if (auto* face = button->object().get_component<engine::Image>()) face->sprite = sprite;
    }
    set_shown(CatchSuccessPanel, true);
    engine::EventLog::emit_to(world(), "panel", {{"name", "CatchSuccessPanel"}, {"active", true}});
}

// Switches the camera background off but never on. The early return matters: ChangeARState is
// called without a target state, so it must run only when the flag really changed.
void UICatchController::CloseARModel() {
    auto& store = *GameDataManager::Instance(world());
    if (!store.IsARModel) return;
    store.IsARModel = false;
    show_switch(false);
    if (auto* ar = arcontroller.get()) ar->ChangeARState();
}

void UICatchController::OpenShopForBalls() {
    auto* map = uiMapControl.get();
    if (!map) return;
    auto* shop = map->ShopPanel.get();
    // A shop reference that is empty counts as not showing, so ShowShop is still called. The
    // hierarchy check also treats a shop under a hidden parent as closed.
    if (!shop || !shop->active_in_hierarchy()) map->ShowShop();
}

void UICatchController::ChangeARToggle() {
    playSound(ButtonClick);
    auto& store = *GameDataManager::Instance(world());
    // The flag is flipped before the pictures and the camera component are told, so both work from
    // the new value.
    store.IsARModel = !store.IsARModel;
    show_switch(store.IsARModel);
    if (auto* ar = arcontroller.get()) ar->ChangeARState();
}

void UICatchController::tackPhoto() {
    play_ui_effect(CameraEFX);
    // The controls go away before savePhoto is called; closePhoto brings them back and restarts
    // the camera.
    set_shown(CatchPanel, false);
    if (auto* ar = arcontroller.get()) ar->savePhoto(PhotoPanel, PhotoShow);
}

void UICatchController::closePhoto() {
    play_ui_effect(CancleButtonEfX);
    set_shown(PhotoPanel, false);
    set_shown(CatchPanel, true);
    if (auto* ar = arcontroller.get()) ar->PlayCamera();
}

void UICatchController::BackMap() {
    if (auto* ads = MobileAdsManager::Instance(world())) ads->ShowPanelAds(CameraParent.get());
    playSound(ButtonClick);
    HideMissLabel();
    HideUI();
    HideRelease();
    HideCatch();
    // Runs even when no success panel is open; the check in HideCatchSuccessPanel then leaves the
    // event log untouched.
    HideCatchSuccessPanel();
    set_shown(Catch_AnimalsPos, false);
}

// Clears the catch screen first and only then tells the map screen to leave, passing true for the
// successful exit.
void UICatchController::BackMapSuccess() {
    BackMap();
    if (auto* map = uiMapControl.get()) map->ExitCatch(true);
}

void UICatchController::HideCatchSuccessPanel() {
    playSound(ButtonClick);
    // The event is written only for a panel that was open, so each logged closing stands for a
    // real change.
    if (auto* panel = CatchSuccessPanel.get(); panel && panel->active_self()) {
        panel->set_active(false);
        engine::EventLog::emit_to(world(), "panel",
                                  {{"name", "CatchSuccessPanel"}, {"active", false}});
    }
}

void UICatchController::UseBaits() {
    playSound(ButtonClick);
}

void UICatchController::ShowDownLoad() {
    play_ui_effect(CancleButtonEfX);
    set_shown(DownLoadPanel, true);
}

void UICatchController::CancelDownLoad() {
    play_ui_effect(CancleButtonEfX);
    set_shown(DownLoadPanel, false);
}

void UICatchController::GETAPP() {
    play_ui_effect(CancleButtonEfX);
    set_shown(DownLoadPanel, false);
    // PetId_ comes from the last ShowCatchSuccessPanel and is 0 before the first one, which gives
    // the page of kind 0. An id outside the table is handled by address_for.
    const std::string& address = world().service<StoreLinks>().address_for(PetId_);
    engine::EventLog::emit_to(world(), "open", {{"address", address}});
    platform::open_address(world(), address);
}

// A missing source or an unset clip means silence, so callers need no checks of their own.
void UICatchController::playSound(const Clip& clip) {
    if (auto* source = AudioSet.get(); source && clip) source->play_one_shot(clip);
}

void UICatchController::play_ui_effect(const Clip& clip) {
    if (auto* sound = SoundManager::instance(world()); sound && clip) sound->playUIEfx(clip);
}

}  // namespace game
