// Material: how the client shades a mesh: a main colour, an optional texture, an optional
// picture the game fills itself (a live camera picture, drawn unlit through the mesh's uvs),
// whether it is blended (drawn after the opaque ones, back to front) and further named colours
// that effects change (a "_TintColor" on the map's shade), and how the map's layers keep out
// of each other's and the avatar's way. Shared between renderers until
// one asks for its own copy (MeshRenderer::material). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/color.h"
#include "engine/render/picture.h"
#include "engine/screen.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::white();
    std::optional<std::string> texture;  // a texture name the client resolves
    std::shared_ptr<Picture> picture;    // shown instead of the vertex colours, tinted
    std::uint64_t picture_version = 0;   // bumped by whoever changes the pixels
    Rect picture_uv{0, 0, 1, 1};         // the part of the picture the uvs 0..1 span
    bool transparent = false;
    // 0 or more: a flat layer lying on the ground, drawn before everything else in ascending
    // order without a depth test, so layers lying on each other keep one order and never fight.
    int flat_order = -1;
    // Drawn open where it stands between the camera and the player's avatar (map buildings).
    bool clears_view = false;
    // Where walls stand before it, drawn faintly through them (the dinosaurs on the map).
    bool shows_through = false;
    std::map<std::string, Color> colors;

    // "_Color" is the main colour; other names read the named colours (white when unset).
    Color get_color(const std::string& property) const;
    void set_color(const std::string& property, Color value);
    bool has_color(const std::string& property) const;
};

}  // namespace engine
