// PlayerController: the avatar's hand on the map. It sits on the child "PlayerController" of
// the avatar's root and, while magic boots are on, keeps the second avatar ("PlayerMove")
// standing where the boots were put on, so the avatar can be sent back there when they end.
// Main thread: called by the map screen controller's boots operations.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class PlayerController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> ClonePlayer;  // the second avatar while boots are on

    engine::Vec3 GetStartPos() const;   // the avatar root's world position
    engine::Vec3 GetPlayerPos() const;  // the second avatar's, else the avatar root's

    // Makes the second avatar at the avatar root's place, at scale 1.
    void StartMagicBoots();
    // Removes the second avatar, if there is one.
    void StopMagicBoots();
};

}  // namespace game
