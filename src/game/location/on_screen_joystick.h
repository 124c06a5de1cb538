// OnScreenJoystick: the two-axis stick the player walks with during magic boots. Its direction
// is the arrow keys while one is held (in a window and in scripts alike), else the engine's
// joystick axes (a touch stick feeds them). The touch controls are shown only while enabled. A
// World service. Main thread only.
#pragma once

#include "engine/math.h"

namespace engine {
class World;
}

namespace game {

// Where the stick's direction comes from this frame.
enum class JoystickDevice { None, Touch, Keys };

class OnScreenJoystick {
  public:
    explicit OnScreenJoystick(engine::World& world) : world_(world) {}

    engine::Vec2 direction() const;  // each axis -1..1
    // Keys while an arrow key is held, Touch while the touch controls are on and a finger is
    // down, else None.
    JoystickDevice active_device() const;

    bool touch_controls_enabled() const { return touch_controls_; }
    void set_touch_controls_enabled(bool enabled) { touch_controls_ = enabled; }

  private:
    engine::World& world_;
    bool touch_controls_ = false;
};

}  // namespace game
