/*
 * Moves its object to the target's position plus the offset, then turns it to face the target.
 */
#include "game/content/map_scene_follow_camera.h"

#include "engine/scene_object.h"

namespace game {

void MapSceneFollowCamera::late_update() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    const engine::Vec3 at = t->transform().position();
    transform().set_position(at + offset);
    transform().look_at(at);
}

}  // namespace game
