// FrameTarget: the offscreen picture each frame is drawn into before it is copied to the
// window, of the window's pixel size, smoothed as the window's smoothing asks. Multisample: the
// scene and the interface go into a 4x multisampled colour, depth and stencil buffer (smooth
// edges on roads and buildings), resolved into the plain RGBA8 picture. Edge: the scene goes
// into a texture, which the edge smoothing pass draws into the picture before the interface
// is painted on it (labels stay crisp). None: everything goes straight into the picture.
// Keeping the last finished picture lets a screenshot be taken at any moment between frames,
// exactly as it was shown. Main thread (GL context).
#pragma once

#include <memory>
#include <optional>

#include "client/edge_smoothing_pass.h"
#include "client/window_smoothing.h"
#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace client {

class FrameTarget {
  public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the buffers `width` x `height` for `smoothing` (kept while all three are
    // unchanged; a GL without multisampling draws without) and binds them for the scene.
    engine::Status bind(int width, int height, Smoothing smoothing = Smoothing::Multisample);
    Smoothing smoothing() const { return smoothing_; }
    int samples() const { return samples_; }
    // After the scene, before the interface: the edge pass, and the picture bound for the
    // interface.
    void end_scene();
    // Finishes the picture (resolving samples) and copies it to the window's back buffer.
    void present_to_window();
    engine::Picture read() const;  // the last finished picture, top row first, opaque

  private:
    engine::Status make(int width, int height, Smoothing smoothing);
    void release();

    unsigned scene_framebuffer_ = 0;  // the picture's own in None
    unsigned sample_framebuffer_ = 0, sample_color_ = 0;
    unsigned scene_texture_ = 0;
    unsigned depth_ = 0;
    unsigned picture_framebuffer_ = 0, picture_color_ = 0;
    std::unique_ptr<EdgeSmoothingPass> edge_;
    int width_ = 0, height_ = 0, samples_ = 0;
    Smoothing smoothing_ = Smoothing::None;
    std::optional<Smoothing> asked_;
};

}  // namespace client
