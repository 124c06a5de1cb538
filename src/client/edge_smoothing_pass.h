// EdgeSmoothingPass: the cheap smoothing of the window's "edge" mode. It draws the finished
// scene picture into the bound framebuffer once, softening each pixel that sits on a sharp
// change of brightness towards its neighbours across that edge (the stairs of a slanted wall
// or road), and copying every other pixel as it is: five texture reads a pixel, where
// multisampling works on four samples of each. Main thread (GL context).
#pragma once

#include <memory>

#include "client/gl_program.h"

namespace client {

class EdgeSmoothingPass {
  public:
    static engine::Result<std::unique_ptr<EdgeSmoothingPass>> create();
    ~EdgeSmoothingPass();
    EdgeSmoothingPass(const EdgeSmoothingPass&) = delete;
    EdgeSmoothingPass& operator=(const EdgeSmoothingPass&) = delete;

    // Draws `scene` (a texture of `width` x `height`) over the whole bound framebuffer.
    void apply(unsigned scene, int width, int height) const;

  private:
    explicit EdgeSmoothingPass(GlProgram program);
    GlProgram program_;
    unsigned vertex_array_ = 0;
};

}  // namespace client
