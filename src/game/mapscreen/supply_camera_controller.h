// SupplyCameraController: keeps its object facing a target (a picture turned to the camera).
// Main thread, in the tick.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class SupplyCameraController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;

    void update() override {
        if (engine::SceneObject* t = target.get()) transform().look_at(t->transform().position());
    }
};

}  // namespace game
