// AvatarOcclusion: how much of the player's avatar the scene hides, counted on the GPU. After a
// camera has drawn the scene, the avatar's meshes are drawn twice more without colour or depth
// writes, each under a sample-counting query and a stencil bit that counts every pixel once:
// first against the scene's depth (the pixels still seen), then passing every depth test (all
// the pixels it covers on screen). A frame's answer is read at the start of the next, when the
// GPU has long finished it. Main thread (GL context).
#pragma once

#include <functional>

namespace client {

class AvatarOcclusion {
  public:
    AvatarOcclusion() = default;
    AvatarOcclusion(const AvatarOcclusion&) = delete;
    AvatarOcclusion& operator=(const AvatarOcclusion&) = delete;
    ~AvatarOcclusion();

    // The share of the avatar hidden in the last measured frame, 0 to 1 (1 when it covered no
    // pixel on screen), or -1 when no frame was measured since the last call.
    float collect();
    // Counts with `draw_avatar` drawing the avatar's meshes; the bound framebuffer needs a
    // stencil buffer. Leaves depth, stencil and colour writes as the scene expects them.
    void measure(const std::function<void()>& draw_avatar);

  private:
    unsigned queries_[2] = {0, 0};  // seen, covered
    bool pending_ = false;
};

}  // namespace client
