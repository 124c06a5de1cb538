// AnimatorControllers: the World's registry of animator controllers by name
// (`world.service<AnimatorControllers>()`), so scene builders attach a controller by the name
// the game quotes ("PlayerAni", ...). Content registers each controller once at start-up; a
// broken one is refused with a clear error and never reaches an Animator. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/result.h"

namespace engine {

class World;

class AnimatorControllers {
  public:
    explicit AnimatorControllers(World&) {}

    // Validates and stores `controller`; one with the same name is replaced.
    Status add(AnimatorController controller);
    std::shared_ptr<const AnimatorController> find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
