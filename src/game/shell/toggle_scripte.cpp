/*
 * Keeps one on/off state in step with two pictures. Creation, through awake(), and both click
 * operations go through show(), which activates one picture and deactivates the other.
 */
#include "game/shell/toggle_scripte.h"

#include <utility>

namespace game {

ToggleScripte::ToggleScripte() {
    bind("ClickToggleButton", [this] { ClickToggleButton(); });
}

ToggleScripte::ToggleScripte(engine::Ref<engine::SceneObject> on,
                             engine::Ref<engine::SceneObject> off, ToggleStates state)
    : ToggleScripte() {
    ToggleOn = std::move(on);
    ToggleOff = std::move(off);
    ARToggle = state;
}

void ToggleScripte::awake() {
    show(ARToggle);
}

void ToggleScripte::ClickToggleButton() {
    ClickToggleButton(ARToggle == ToggleStates::OFF ? ToggleStates::ON : ToggleStates::OFF);
}

void ToggleScripte::ClickToggleButton(ToggleStates states) {
    show(states);
    ARToggle = states;
}

// Each picture is tested separately, so a toggle with only one of them set still switches that
// one.
void ToggleScripte::show(ToggleStates state) {
    if (ToggleOn) ToggleOn->set_active(state == ToggleStates::ON);
    if (ToggleOff) ToggleOff->set_active(state == ToggleStates::OFF);
}

}  // namespace game
