/*
 * Routes "_Color" to the `color` field and other names to the `colors` map, so the main colour has
 * one home.
 */
#include "engine/render/material.h"

namespace engine {

namespace {
constexpr const char* kMainColor = "_Color";
}

Color Material::get_color(const std::string& property) const {
    if (property == kMainColor) return color;
    // Looked up with find, so reading an unset name does not add it to the map.
    auto it = colors.find(property);
    return it == colors.end() ? Color::white() : it->second;
}

void Material::set_color(const std::string& property, Color value) {
    if (property == kMainColor) {
        color = value;
        return;
    }
    colors[property] = value;
}

bool Material::has_color(const std::string& property) const {
    return property == kMainColor || colors.count(property) > 0;
}

}  // namespace engine
