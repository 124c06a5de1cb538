// CameraFeed: the live picture of one camera device, as the catch background and the AR viewer
// show it. A feed starts stopped; `play` starts (or resumes) capturing, `pause` holds the last
// picture, `stop` also releases the device. The game polls it once a frame with `update`, which
// takes the newest captured frame into `picture()` and bumps `version()` when it changed, so a
// renderer knows to upload it again. Main thread only; a feed may capture on a worker of its
// own, which hands frames over only inside `update`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/raw_image.h"

namespace platform {

struct CameraDevice {
    std::string name;           // the name a feed is opened with
    bool front_facing = false;  // faces the player (a selfie camera); otherwise it faces away
};

class CameraFeed {
  public:
    virtual ~CameraFeed() = default;

    virtual const CameraDevice& device() const = 0;
    // Starts or resumes capturing. A device that cannot be opened is logged once and the feed
    // stays not playing; the game carries on with the last picture (or none).
    virtual void play() = 0;
    virtual void pause() = 0;  // stops updating; the last picture stays
    virtual void stop() = 0;   // pauses and releases the device; the last picture stays
    virtual bool is_playing() const = 0;

    // Once a frame, with the game seconds since the last call: true when `picture()` changed.
    virtual bool update(float dt) = 0;
    // The last picture (width 0 before the first frame); shared with the RawImage or quad that
    // shows it. The object stays the same for the feed's life, only its pixels change.
    virtual std::shared_ptr<engine::Picture> picture() const = 0;
    virtual std::uint64_t version() const = 0;  // grows with every new picture
};

// The cameras of the machine: the device list and feeds opened by device name.
class CameraSystem {
  public:
    virtual ~CameraSystem() = default;

    virtual std::vector<CameraDevice> devices() const = 0;
    // A stopped feed of that device; null (and a log line) for a name that is not in the list.
    virtual std::unique_ptr<CameraFeed> open(const std::string& device_name) = 0;
};

}  // namespace platform
