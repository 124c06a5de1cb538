#include "game/location/on_screen_joystick.h"

#include "engine/world.h"

namespace game {

engine::Vec2 OnScreenJoystick::direction() const {
    return glm::clamp(world_.input().joystick(), engine::Vec2(-1), engine::Vec2(1));
}

JoystickDevice OnScreenJoystick::active_device() const {
    const engine::Input& input = world_.input();
    for (const char* key : {"left", "right", "up", "down"})
        if (input.key(key)) return JoystickDevice::Keys;
    if (touch_controls_ && input.touch_count() > 0) return JoystickDevice::Touch;
    return JoystickDevice::None;
}

}  // namespace game
