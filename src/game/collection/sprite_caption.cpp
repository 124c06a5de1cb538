/*
 * Polls the parent's Image in the late tick and copies its sprite name into this object's own
 * Text, writing only when the two differ.
 */
#include "game/collection/sprite_caption.h"

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

void SpriteCaption::late_update() {
    engine::SceneObject* parent = object().parent();
    auto* image = parent ? parent->get_component<engine::Image>() : nullptr;
    auto* text = object().get_component<engine::Text>();
    if (image && text && text->text != image->sprite) text->text = image->sprite;
}

}  // namespace game
