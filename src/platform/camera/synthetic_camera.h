// SyntheticCameraSystem: cameras for machines without one (and for tests): a rear and a front
// device whose feeds draw a moving test picture (colour bars, a bright bar sweeping across with
// game time, a frame counter's worth of motion), so a running feed is plainly visible and a
// paused one plainly still. Deterministic: the picture depends only on the game time fed to
// `update`. Main thread only.
#pragma once

#include "platform/camera/camera_feed.h"

namespace platform {

class SyntheticCameraSystem final : public CameraSystem {
  public:
    static constexpr const char* kRearName = "Synthetic rear camera";
    static constexpr const char* kFrontName = "Synthetic front camera";

    // Pictures of `width` x `height` pixels; at most `fps` new pictures per game second.
    explicit SyntheticCameraSystem(int width = 320, int height = 240, float fps = 30);

    std::vector<CameraDevice> devices() const override;
    std::unique_ptr<CameraFeed> open(const std::string& device_name) override;

  private:
    int width_, height_;
    float fps_;
};

}  // namespace platform
