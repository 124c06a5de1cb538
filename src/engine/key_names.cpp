/*
 * Checks a name against the fixed set of key names: single characters by range, then the function
 * keys, then a list of words. Matching is exact and case-sensitive.
 */
#include "engine/key_names.h"

#include <array>
#include <string>

namespace engine {

bool is_key_name(std::string_view name) {
    // One-character names are settled here, so "A" or "-" is refused at once; an empty name falls
    // through every test to false.
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    for (int f = 1; f <= 12; ++f)
        if (name == "f" + std::to_string(f)) return true;
    constexpr std::array<std::string_view, 12> kNamed = {"space",     "left",   "right",  "up",
                                                         "down",      "escape", "return", "tab",
                                                         "backspace", "shift",  "ctrl",   "alt"};
    for (std::string_view named : kNamed)
        if (name == named) return true;
    return false;
}

}  // namespace engine
