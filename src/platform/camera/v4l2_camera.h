// V4l2CameraSystem: the machine's video-capture devices (/dev/video*) through libv4l2, which
// converts whatever the device sends into RGB. A device that reports "front" or "user" in its
// card name counts as front-facing; others face away, as a phone's rear camera. Each playing
// feed reads frames on a worker thread of its own and hands the newest one to the main thread
// in `update`. `devices()` and `open` run on the main thread.
#pragma once

#include <filesystem>

#include "platform/camera/camera_feed.h"

namespace platform {

class V4l2CameraSystem final : public CameraSystem {
  public:
    explicit V4l2CameraSystem(std::filesystem::path device_folder = "/dev");

    std::vector<CameraDevice> devices() const override;
    std::unique_ptr<CameraFeed> open(const std::string& device_name) override;

  private:
    std::filesystem::path folder_;
};

// The V4L2 cameras when the machine has one that captures, else the synthetic ones.
std::shared_ptr<CameraSystem> make_desktop_camera_system();

}  // namespace platform
