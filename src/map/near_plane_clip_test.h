// NearPlaneClipTest: tells the map camera when its near plane is about to cut into the ground
// of the map (the plane y = 0 the tiles lie on), so the orbit can back away before the picture
// shows the underside of the streets. Main thread, asked in the camera's late tick.
#pragma once

namespace engine {
class Camera;
}

namespace map {

class NearPlaneClipTest {
  public:
    float groundHeight = 0;  // world height of the map's ground
    float margin = 0.5f;     // world units the near plane keeps above the ground

    // True when a corner of `camera`'s near plane lies lower than the ground plus the margin.
    bool AboutToClip(const engine::Camera& camera) const;
};

}  // namespace map
