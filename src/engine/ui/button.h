// Button: a clickable control. A press and a release over the same button click it (the UI
// service feeds it from the pointer and touches); `press` by operation name in the headless
// runner clicks it too. Clicking an interactable button runs its on_click entries in order.
// While a pointer holds it down the client shows `pressed_sprite` (if set) on its Image.
// Main thread only.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui/click_event.h"

namespace engine {

class Button : public Component {
  public:
    bool interactable = true;
    ClickEvent on_click;
    std::string pressed_sprite;

    // Runs on_click when interactable and active; answers whether it did.
    bool click();
    bool is_pressed() const { return pressed_; }

  private:
    friend class UiService;
    bool pressed_ = false;
};

}  // namespace engine
