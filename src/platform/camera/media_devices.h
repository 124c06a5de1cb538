// MediaDevices: the cameras, the photo encoder, the grab of the shown frame and the share
// sheet of this run. A World service; the executable installs the implementations it picked
// (V4L2 or synthetic cameras, stb encoding, the window's frame or a solid stand-in, the share
// folder) before the first scene loads, and tests install their own. Any may be missing: the
// catch background then shows no feed, and photos are not taken, saved or shared (each logged).
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/camera/camera_feed.h"
#include "platform/photo/frame_grabber.h"
#include "platform/photo/photo_encoder.h"
#include "platform/photo/share_sheet.h"

namespace engine {
class World;
}

namespace platform {

struct MediaDevices {
    explicit MediaDevices(engine::World&) {}

    std::shared_ptr<CameraSystem> cameras;
    std::shared_ptr<const PhotoEncoder> photo_encoder;
    std::shared_ptr<FrameGrabber> frame_grabber;
    std::shared_ptr<ShareSheet> share;
    std::filesystem::path photo_folder;  // where photos are saved; empty: they are not
};

}  // namespace platform
