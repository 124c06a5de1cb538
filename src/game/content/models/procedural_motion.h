// ProceduralMotion: moves a figure's pose object and its neck and tail groups as the Animator on
// the same object plays (see motion_pose.h), so the animator's states show in the client. It
// reads the state in its tick, so it shows what the animator took in the previous frame's late
// tick; an animator at speed 0 leaves the figure standing still. Main thread, tick phase.
#pragma once

#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/content/models/figure_model.h"

namespace game::models {

class ProceduralMotion : public engine::Component {
  public:
    // What it moves: the pose object (the whole figure) and the optional neck and tail groups.
    engine::Ref<engine::SceneObject> pose;
    engine::Ref<engine::SceneObject> neck;
    engine::Ref<engine::SceneObject> tail;
    MotionStyle style;

    void awake() override;
    void update() override;

  private:
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game::models
