/*
 * Encodes a picture in memory: checks its size, copies it without alpha into a packed RGB buffer,
 * and lets stb_image_write send the file's bytes through a callback into a vector.
 */
#include "platform/photo/stb_photo_encoder.h"

#include <stb_image_write.h>

#include <string>

namespace platform {
namespace {

// stb may call this several times for one image, so each piece is appended; context is the output
// vector that encode passes in.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

engine::Result<std::vector<std::uint8_t>> StbPhotoEncoder::encode(const engine::Picture& picture,
                                                                  PhotoFormat format) const {
    std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    if (picture.width <= 0 || picture.height <= 0)
        return engine::make_error("the picture is empty");
    // The copy loop below relies on this match to stay inside rgba: a 2x2 picture must hold 16
    // bytes and gives 12 bytes of RGB.
    if (picture.rgba.size() != pixels * 4)
        return engine::make_error("the picture holds " + std::to_string(picture.rgba.size()) +
                                  " bytes, not the " + std::to_string(pixels * 4) + " of its size");
    std::vector<std::uint8_t> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = picture.rgba[i * 4 + c];
    std::vector<std::uint8_t> out;
    // PNG takes the row stride, width * 3 because rows have no padding; JPEG takes the quality in
    // its place.
    int ok = format == PhotoFormat::Png
                 ? stbi_write_png_to_func(append_bytes, &out, picture.width, picture.height, 3,
                                          rgb.data(), picture.width * 3)
                 : stbi_write_jpg_to_func(append_bytes, &out, picture.width, picture.height, 3,
                                          rgb.data(), jpeg_quality_);
    if (!ok || out.empty()) return engine::make_error("the image encoder failed");
    return out;
}

}  // namespace platform
