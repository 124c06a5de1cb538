// The names the engine's input knows keys by: lower-case letters and digits, "space", "left",
// "right", "up", "down", "f1".."f12", "escape", "return", "tab", "backspace", "shift", "ctrl",
// "alt". The window maps its keyboard to these; a script's `key` line must name one of them.
// Pure function, any thread.
#pragma once

#include <string_view>

namespace engine {

bool is_key_name(std::string_view name);

}  // namespace engine
