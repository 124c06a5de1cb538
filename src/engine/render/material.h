// Material: how the client shades a mesh: a main colour, an optional texture, whether it is
// blended (drawn after the opaque ones, back to front) and further named colours that effects
// change (a "_TintColor" on the map's shade). Shared between renderers until one asks for its
// own copy (MeshRenderer::material). Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/render/color.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::white();
    std::optional<std::string> texture;  // a texture name the client resolves
    bool transparent = false;
    std::map<std::string, Color> colors;

    // "_Color" is the main colour; other names read the named colours (white when unset).
    Color get_color(const std::string& property) const;
    void set_color(const std::string& property, Color value);
    bool has_color(const std::string& property) const;
};

}  // namespace engine
