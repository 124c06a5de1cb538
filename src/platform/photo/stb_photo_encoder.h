// StbPhotoEncoder: PNG and JPEG through stb_image_write, into memory. Any thread.
#pragma once

#include "platform/photo/photo_encoder.h"

namespace platform {

class StbPhotoEncoder final : public PhotoEncoder {
  public:
    explicit StbPhotoEncoder(int jpeg_quality = 90) : jpeg_quality_(jpeg_quality) {}

    engine::Result<std::vector<std::uint8_t>> encode(const engine::Picture& picture,
                                                     PhotoFormat format) const override;

  private:
    int jpeg_quality_;
};

}  // namespace platform
