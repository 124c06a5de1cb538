// Picture: pixels the game fills itself (a camera frame, a photo, a figure's icon), RGBA8 with
// the top row first, shown by RawImage widgets and by materials. A plain value; shared through
// shared_ptr by whoever fills it and whatever shows it, on the main thread.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

}  // namespace engine
