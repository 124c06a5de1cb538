/*
 * Passes photo requests on to the window host, and keeps that grabber installed in the World's
 * media devices for the life of the install object.
 */
#include "client/window_frame_grabber.h"

#include "client/window_host.h"
#include "engine/world.h"
#include "platform/camera/media_devices.h"

namespace client {

engine::Result<engine::Picture> WindowFrameGrabber::grab() {
    if (!host_) return engine::make_error("the window is closed");
    return host_->grab_frame();
}

WindowFrameGrabberInstall::WindowFrameGrabberInstall(engine::World& world, WindowHost& host)
    : media_(world.find_service<platform::MediaDevices>()),
      grabber_(std::make_shared<WindowFrameGrabber>(host)) {
    if (!media_) return;  // a run without media takes no photos
    replaced_ = std::move(media_->frame_grabber);
    media_->frame_grabber = grabber_;
}

WindowFrameGrabberInstall::~WindowFrameGrabberInstall() {
    // Others may still share the grabber after this, so its host pointer is cleared first and
    // later grabs return an error.
    grabber_->detach();
    // A grabber that someone else installed meanwhile is left in place.
    if (media_ && media_->frame_grabber == grabber_) media_->frame_grabber = std::move(replaced_);
}

}  // namespace client
