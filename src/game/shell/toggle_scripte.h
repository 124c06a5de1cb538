// ToggleScripte: a two-picture on/off button. ToggleOn is shown while the toggle is ON,
// ToggleOff while it is OFF. The scene's button calls "ToggleScripte.ClickToggleButton" to flip
// it; a plain callback can set a state with ClickToggleButton(states). The pictures and the
// state are given at creation, so the right picture shows from the start. Main thread: awake()
// when the object first becomes active, the operations from button clicks.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/state/game_enums.h"

namespace game {

class ToggleScripte : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> ToggleOn;
    engine::Ref<engine::SceneObject> ToggleOff;
    ToggleStates ARToggle = ToggleStates::ON;

    ToggleScripte();
    ToggleScripte(engine::Ref<engine::SceneObject> on, engine::Ref<engine::SceneObject> off,
                  ToggleStates state);

    void ClickToggleButton();                     // ON becomes OFF and OFF becomes ON
    void ClickToggleButton(ToggleStates states);  // sets `states`

    void awake() override;  // shows the picture of the state it was created with

  private:
    void show(ToggleStates state);
};

}  // namespace game
