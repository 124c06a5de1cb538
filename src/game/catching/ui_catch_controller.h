// UICatchController: the catch screen's controls and panels: the ball count, the regular
// controls (back, camera-background switch, photo, bait), the miss / broke-free / caught
// messages, the success panel with the dinosaur's name and text and the other-app offer, and
// the photo panel. The map screen calls SetCatchState to open the screen; the ball (DropBone)
// calls the show and hide operations; the buttons call the bound operations by name
// ("UICatchController.BackMap"). While active it listens for the map screen's shop closing.
// Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/state/dino_info.h"

namespace game {

class ARCameraController;
class UIMapController;

class UICatchController : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Object = engine::Ref<engine::SceneObject>;
    using Label = engine::Ref<engine::Text>;

    engine::Ref<ARCameraController> arcontroller;
    engine::Ref<UIMapController> uiMapControl;
    engine::Ref<engine::AudioSource> AudioSet;
    Clip ButtonClick, CancleButtonEfX, CameraEFX;
    Label CatchBallCount, BaitsCount, AnimalName, AnimalInfo;
    Object MissLabel, ReleaseLabel, CatchLabel;
    Object CommonPanel, CatchSuccessPanel;
    Object VROpen, VRClose;
    Object CatchPanel, PhotoPanel;
    engine::Ref<engine::RawImage> PhotoShow;
    Object DownLoadPanel;
    Object CameraParent, Catch_AnimalsPos;
    Object CatchCircle, Animals;
    engine::Ref<engine::Button> MoreButton2;
    engine::Ref<engine::Image> MoreButton;
    std::array<std::string, 28> ButtonSprites;  // the other-app picture of each kind
    int UseBaitsCount = 0;

    UICatchController();

    int PetId() const { return PetId_; }

    // --- called by the map screen and the ball ---
    void SetCatchState();
    void SetCatchBallCount();
    void HideUI();
    void ShowUI();
    void ShowMissLabel();
    void HideMissLabel();
    void ShowRelease();
    void HideRelease();
    void ShowCatch();
    void HideCatch();
    void ShowCatchSuccessPanel(const DinoInfo& record);
    void CloseARModel();
    // With no balls left: the map screen's shop, unless it is already showing.
    void OpenShopForBalls();

    // --- the screen's controls ---
    void ChangeARToggle();
    void tackPhoto();
    void closePhoto();
    void BackMap();
    void BackMapSuccess();
    void HideCatchSuccessPanel();
    void UseBaits();
    void ShowDownLoad();
    void CancelDownLoad();
    void GETAPP();
    void showNomoreDinoBall() {}
    void playSound(const Clip& clip);

    void on_enable() override;
    void on_disable() override;

  private:
    void OnShopClosed();
    void play_ui_effect(const Clip& clip);
    void show_switch(bool on);

    int PetId_ = 0;
    engine::Event<>::Token shopToken_ = 0;
};

}  // namespace game
