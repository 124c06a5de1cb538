// Image decoding and encoding for downloaded pictures (stb_image / stb_image_write): PNG or
// JPEG bytes to RGBA pixels, and pixels to JPEG or PNG bytes. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace platform {

// Pictures larger than this on either side are refused before their pixels are unpacked.
inline constexpr int kMaxImageSide = 4096;

engine::Result<engine::Picture> decode_image(std::string_view bytes);
// Alpha is dropped: JPEG has none.
engine::Result<std::string> encode_jpeg(const engine::Picture& picture, int quality = 90);
engine::Result<std::string> encode_png(const engine::Picture& picture);

}  // namespace platform
