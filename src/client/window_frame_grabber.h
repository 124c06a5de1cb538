// WindowFrameGrabber: photos of the window, for the catch screen and the AR viewer. A grab
// finishes a picture of the World as it stands at that moment (the scene plus the interface as
// it is now), the very frame the window shows next, and returns it. The last picture shown may
// predate a change made between frames (a script's press hides the catch interface after the
// frame before it was drawn), so reading it back would put the hidden buttons in the photo.
// WindowFrameGrabberInstall puts one in the World's MediaDevices for as long as the window
// lives and gives back the grabber it replaced afterwards. Main thread (GL context), at the end
// of a frame.
#pragma once

#include <memory>

#include "platform/photo/frame_grabber.h"

namespace engine {
class World;
}

namespace platform {
struct MediaDevices;
}

namespace client {

class WindowHost;

class WindowFrameGrabber final : public platform::FrameGrabber {
  public:
    explicit WindowFrameGrabber(WindowHost& host) : host_(&host) {}
    engine::Result<engine::Picture> grab() override;
    void detach() { host_ = nullptr; }  // the window closed: grabs fail from now on

  private:
    WindowHost* host_;
};

class WindowFrameGrabberInstall {
  public:
    WindowFrameGrabberInstall(engine::World& world, WindowHost& host);
    ~WindowFrameGrabberInstall();
    WindowFrameGrabberInstall(const WindowFrameGrabberInstall&) = delete;
    WindowFrameGrabberInstall& operator=(const WindowFrameGrabberInstall&) = delete;

  private:
    platform::MediaDevices* media_ = nullptr;
    std::shared_ptr<platform::FrameGrabber> replaced_;
    std::shared_ptr<WindowFrameGrabber> grabber_;
};

}  // namespace client
