// UIAnimalIconController: one cell of the collection, for the dinosaur kind `id`. Each time the
// cell becomes active it shows the kind as caught (its picture, button enabled) or not yet
// caught (the placeholder, button disabled), from the kind's "DinosaurId" key. A tap on a caught
// cell closes the collection and opens the info panel on the kind. Main thread: the refresh on
// enable, the tap from its button.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/state/dino_state.h"

namespace game {

class UIMapController;

class UIAnimalIconController : public engine::Component {
  public:
    int id = 0;                                 // the kind of this cell
    engine::Ref<engine::Graphic> icon;          // the placeholder, while not caught
    engine::Ref<engine::SceneObject> showicon;  // the kind's picture, once caught
    engine::Ref<engine::Button> uibutton;       // enabled only once caught; may be empty
    std::shared_ptr<const engine::AudioClip> confrimButtonEFX;
    engine::Ref<UIMapController> uimapcontroller;

    UIAnimalIconController();  // binds "dinoItemClick"

    void initInfo();
    void dinoItemClick();
    bool caught() const;  // the kind's "DinosaurId" key reads exactly 1

    void on_enable() override { initInfo(); }

  private:
    const DinoState* dinodata = nullptr;
};

}  // namespace game
