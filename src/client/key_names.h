// The engine's names for the keys of an SDL keyboard: lower-case letters and digits, "space",
// "left", "right", "up", "down", "f1".."f12", "escape", "return", "tab", "backspace", "shift",
// "ctrl", "alt". Pure function, any thread.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>

namespace client {

// None for keys the game has no name for.
std::optional<std::string> engine_key_name(SDL_Keycode key);

}  // namespace client
