/*
 * Runs on_click on a click, unless the button is not interactable or not active.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::click() {
    if (!interactable || !active_and_enabled()) return false;
    on_click.invoke();
    return true;
}

}  // namespace engine
