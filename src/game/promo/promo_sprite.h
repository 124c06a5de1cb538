// Sprite: a picture made to be shown on an interface widget: its pixels, its pivot (a fraction
// of its size) and its pixels per unit. The promotion pages show them on RawImage widgets.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/ui/raw_image.h"

namespace game {

struct Sprite {
    std::shared_ptr<engine::Picture> texture;
    engine::Vec2 pivot{0.5f, 0.5f};
    float pixels_per_unit = 40;
};

// Shows `sprite` on `image` (nothing: the widget goes blank).
void show_sprite(engine::RawImage& image, const std::shared_ptr<Sprite>& sprite);

}  // namespace game
