// FrameTarget: the offscreen picture each frame is drawn into before it is copied to the
// window: a colour, depth and stencil buffer of the window's pixel size, multisampled as the
// window's smoothing asks (4x: smooth edges on roads and buildings; 0: plain), resolved into a
// plain RGBA8 picture. Keeping the last resolved
// frame lets a screenshot be taken at any moment between frames, exactly as it was shown.
// Main thread (GL context).
#pragma once

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace client {

class FrameTarget {
  public:
    static constexpr int kWantedSamples = 4;

    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the buffers `width` x `height` with up to `samples` samples a pixel (kept while
    // both are unchanged) and binds them for drawing.
    engine::Status bind(int width, int height, int samples = kWantedSamples);
    int samples() const { return samples_; }
    // Resolves what was drawn into the kept picture and copies it to the window's back buffer.
    void present_to_window();
    engine::Picture read() const;  // the last resolved picture, top row first, opaque

  private:
    void release();
    void resolve() const;

    unsigned draw_framebuffer_ = 0, draw_color_ = 0, draw_depth_ = 0;
    unsigned picture_framebuffer_ = 0, picture_color_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0, asked_samples_ = -1;
};

}  // namespace client
