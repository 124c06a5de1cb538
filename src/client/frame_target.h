// FrameTarget: the offscreen picture each frame is drawn into (an RGBA8 colour and a depth
// buffer of the window's pixel size) before it is copied to the window. Keeping the last frame
// there lets a screenshot be taken at any moment between frames, exactly as it was shown.
// Main thread (GL context).
#pragma once

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace client {

class FrameTarget {
  public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the buffers `width` x `height` (kept when the size is unchanged) and binds them
    // for drawing.
    engine::Status bind(int width, int height);
    void present_to_window() const;  // copies the picture to the window's back buffer
    engine::Picture read() const;    // the last picture, top row first, opaque

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();

    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace client
