/*
 * On enable, takes the kind's picture from the shared DinoIcons service into the RawImage beside
 * it; an image that already has pixels stays untouched.
 */
#include "game/collection/dino_portrait.h"

#include "engine/scene_object.h"
#include "engine/ui/raw_image.h"
#include "engine/world.h"
#include "game/collection/dino_icons.h"

namespace game {

void DinoPortrait::on_enable() {
    auto* image = object().get_component<engine::RawImage>();
    if (!image || image->pixels) return;
    image->pixels = world().service<DinoIcons>().icon(kind_id, style);
    ++image->pixels_version;
}

}  // namespace game
