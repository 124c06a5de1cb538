// CatchRange: the dinosaur of the catch screen. Each time it becomes active it takes the record
// being caught from the game-data store, places that kind's catch model ("Animals/Animal_" +
// (id + 1)) under its holder and shows the target circle; each time it becomes inactive it
// destroys the model. Main thread (activation handlers, the ball's calls).
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/state/dino_info.h"

namespace game {

class UICatchController;

class CatchRange : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> AnimalsPos;   // the holder the model is placed under
    engine::Ref<engine::SceneObject> Animals;      // the placed model, or empty
    engine::Ref<engine::SceneObject> CatchCircle;  // carries the "CatchCircle" trigger
    std::shared_ptr<DinoInfo> AnimalInfo;          // the dinosaur being caught
    engine::Ref<UICatchController> catchUI;
    int modelLayer = -1;  // the layer the placed model is moved to (the catch camera's); -1 keeps

    CatchRange();

    void ShowCatchCircle();
    void HideCatchCircle();
    void InitData();  // refreshes the ball-count label

    void on_enable() override;
    void on_disable() override;
};

}  // namespace game
