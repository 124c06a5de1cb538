// UIDinoInfoPanelController: the info panel of one caught dinosaur kind, opened from its
// collection cell: the kind's name, description and catch date, its display object, a button
// that offers another app of the maker (with its confirmation), a button into the AR pet viewer
// and a close button back to the map. Opening it chooses the kind the AR viewer shows
// ("ARDinoid"). Main thread: filled by the cell's tap, operations from its buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/dino_info.h"
#include "game/state/dino_state.h"

namespace game {

class UIMapController;

class UIDinoInfoPanelController : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    // Opens an address with the system (the store page of the other app).

    engine::Ref<engine::Text> dinoName;
    engine::Ref<engine::Text> InfoContent;
    engine::Ref<engine::Text> catchDateLabel;             // "Caught on <date>"; may be empty
    std::vector<engine::Ref<engine::SceneObject>> dinos;  // display object per kind id
    engine::Ref<engine::Button> MoreButton2;              // the other-app button
    engine::Ref<engine::Image> MoreButton;
    std::vector<std::string> ButtonSprites;  // the other-app button's picture per kind id
    engine::Ref<engine::SceneObject> DownLoadPanel;
    Clip actionButtonEFX;
    Clip CancleButtonEfX;
    engine::Ref<UIMapController> uimapcontroller;

    UIDinoInfoPanelController();  // binds the panel's operations by name

    void InitDinoInfoUI(const DinoState& entry);
    void closePanel();
    void closePanelAR();
    void RemoveDino();
    void ShowDownLoad();
    void CancelDownLoad();
    void GETAPP();

    const DinoInfo& shown() const { return mDinoInfo; }

  private:
    void play(const Clip& clip) const;
    engine::SceneObject* display_of(int id) const;

    DinoInfo mDinoInfo;
    int dinoid = 0;
    engine::Ref<engine::SceneObject> dinoObj;
};

}  // namespace game
