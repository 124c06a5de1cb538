/*
 * Reads the stick afresh from the engine's input on each call; the only state kept is the touch
 * switch.
 */
#include "game/location/on_screen_joystick.h"

#include "engine/world.h"

namespace game {

engine::Vec2 OnScreenJoystick::direction() const {
    const engine::Input& input = world_.input();
    if (active_device() == JoystickDevice::Keys) {
        auto held = [&](const char* key) { return input.key(key) ? 1.0f : 0.0f; };
        // Opposite keys cancel out: left and right together give 0. Up and right give (1, 1),
        // which is longer than 1.
        return {held("right") - held("left"), held("up") - held("down")};
    }
    return glm::clamp(input.joystick(), engine::Vec2(-1), engine::Vec2(1));
}

JoystickDevice OnScreenJoystick::active_device() const {
    const engine::Input& input = world_.input();
    for (const char* key : {"left", "right", "up", "down"})
        if (input.key(key)) return JoystickDevice::Keys;
    if (touch_controls_ && input.touch_count() > 0) return JoystickDevice::Touch;
    return JoystickDevice::None;
}

}  // namespace game
