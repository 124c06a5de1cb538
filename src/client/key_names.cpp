/*
 * Turns an SDL keycode into the engine's name by two routes: letters, digits and F1 to F12 are
 * worked out from their distance to the start of their range, and the rest go through a switch.
 */
#include "client/key_names.h"

namespace client {

std::optional<std::string> engine_key_name(SDL_Keycode key) {
    // Relies on SDL numbering each of these three ranges without gaps: SDLK_F5 is 4 past SDLK_F1,
    // which gives "f5".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return "space";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "ctrl";
        case SDLK_LALT:
        case SDLK_RALT:
            return "alt";
        default:
            return std::nullopt;
    }
}

}  // namespace client
