// PhotoEncoder: turns a picture into the bytes of an image file. Photos are stored without
// alpha (8-bit red, green and blue), so an encoder drops the picture's alpha channel. Any
// thread; an encoder holds no state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace platform {

enum class PhotoFormat { Png, Jpeg };

class PhotoEncoder {
  public:
    virtual ~PhotoEncoder() = default;
    // An error for an empty picture or one whose pixels do not match its size.
    virtual engine::Result<std::vector<std::uint8_t>> encode(const engine::Picture& picture,
                                                             PhotoFormat format) const = 0;
};

// The file name ending of a format: ".png" or ".jpg".
inline const char* photo_extension(PhotoFormat format) {
    return format == PhotoFormat::Png ? ".png" : ".jpg";
}

}  // namespace platform
