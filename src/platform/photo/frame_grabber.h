// FrameGrabber: the picture of the last frame as it was shown, for photos of the screen. The
// window's renderer keeps its last frame; a headless run has none and grabs a stand-in of the
// screen's size. Main thread, between frames or at the end of one.
#pragma once

#include <functional>

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace platform {

class FrameGrabber {
  public:
    virtual ~FrameGrabber() = default;
    // Top row first, opaque; an error when there is no frame to grab.
    virtual engine::Result<engine::Picture> grab() = 0;
};

// Headless runs: a picture of one colour, as large as the screen is at the moment of the grab.
class SolidFrameGrabber final : public FrameGrabber {
  public:
    using SizeQuery = std::function<std::pair<int, int>()>;
    SolidFrameGrabber(SizeQuery size, std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : size_(std::move(size)), r_(r), g_(g), b_(b) {}

    engine::Result<engine::Picture> grab() override {
        auto [w, h] = size_();
        if (w <= 0 || h <= 0) return engine::make_error("the screen has no size");
        engine::Picture p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = r_;
            p.rgba[i + 1] = g_;
            p.rgba[i + 2] = b_;
            p.rgba[i + 3] = 255;
        }
        return p;
    }

  private:
    SizeQuery size_;
    std::uint8_t r_, g_, b_;
};

}  // namespace platform
