// ShareSheet: hands a picture with a text to whatever the system offers for sharing (on a phone
// the share chooser; on the desktop a share folder opened with the system's opener). Main
// thread; the call returns once the hand-over has been made.
#pragma once

#include <string>

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace platform {

struct ShareRequest {
    std::string subject;
    std::string text;
    engine::Picture image;
    std::string chooser_title;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual engine::Status share(const ShareRequest& request) = 0;
};

}  // namespace platform
