/*
 * Places and removes the second avatar: StartMagicBoots keeps a new instance in ClonePlayer, and
 * GetPlayerPos prefers its position to the avatar root's until StopMagicBoots clears the
 * reference.
 */
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/mapscreen/item_paths.h"
#include "game/mapscreen/player_controller.h"

namespace game {
namespace {

// The avatar's root: the object this component's object hangs under.
const engine::SceneObject& avatar_root(const PlayerController& controller) {
    const engine::SceneObject* parent = controller.object().parent();
    // Without a parent the controller's own object serves as the root, so there is always an
    // object to return.
    return parent ? *parent : controller.object();
}

}  // namespace

engine::Vec3 PlayerController::GetStartPos() const {
    return avatar_root(*this).transform().position();
}

engine::Vec3 PlayerController::GetPlayerPos() const {
    if (const engine::SceneObject* clone = ClonePlayer.get()) return clone->transform().position();
    return GetStartPos();
}

void PlayerController::StartMagicBoots() {
    engine::SceneObject* clone =
        world().service<engine::Resources>().instantiate(kClonePlayerTemplatePath);
    if (!clone) return;  // the unknown path is logged by Resources
    ClonePlayer = clone;
    // The local position is copied, so both stand at the same world place as long as their
    // parents' frames agree.
    clone->transform().set_local_position(avatar_root(*this).transform().local_position());
    clone->transform().set_local_scale(engine::Vec3(1));
}

void PlayerController::StopMagicBoots() {
    // An empty reference is allowed, so stopping without a start does nothing.
    if (engine::SceneObject* clone = ClonePlayer.get()) world().destroy(*clone);
    ClonePlayer = nullptr;
}

}  // namespace game
