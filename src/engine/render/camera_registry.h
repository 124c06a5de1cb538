// CameraRegistry: the World's enabled cameras in the order they were enabled. Cameras join in
// on_enable and leave in on_disable; Camera::main and Camera::all read it. Main thread only.
#pragma once

#include <vector>

namespace engine {

class Camera;
class World;

class CameraRegistry {
  public:
    explicit CameraRegistry(World&) {}

    void add(Camera& camera);
    void remove(Camera& camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    std::vector<Camera*> cameras_;
};

}  // namespace engine
