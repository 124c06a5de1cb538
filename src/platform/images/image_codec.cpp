/*
 * Converts between encoded picture bytes and RGBA pixels with the stb libraries, compiled into
 * this source file with only PNG and JPEG decoding and no file access. Decoding reads the size
 * from the header first, so the side limit applies before pixels are unpacked. Encoding checks the
 * picture's shape first, then gathers the output in a string through a callback. Failures come
 * back as error results.
 */
#include "platform/images/image_codec.h"

#include <climits>

// The library's own code is not held to our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Static so another part of the program may carry its own copy of the same single-file library.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

// The writers may call this many times for one picture, each time with the next piece of output;
// `context` is the string being filled.
void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// The encoders get a bare pointer and trust the stated size, so a buffer that does not match it
// would be read past its end. A 320x240 picture must hold exactly 307200 bytes.
bool well_formed(const engine::Picture& p) {
    return p.width > 0 && p.height > 0 && p.width <= kMaxImageSide && p.height <= kMaxImageSide &&
           p.rgba.size() == std::size_t(p.width) * std::size_t(p.height) * 4;
}

}  // namespace

engine::Result<engine::Picture> decode_image(std::string_view bytes) {
    // stb takes the length as an int, so a larger input has to be refused before the cast below.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX))
        return engine::make_error("not a PNG or JPEG picture");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return engine::make_error("not a PNG or JPEG picture");
    // With both sides at the limit of 4096, the RGBA pixels take 64 MiB, which bounds what the
    // next step can unpack.
    if (width > kMaxImageSide || height > kMaxImageSide)
        return engine::make_error("picture of " + std::to_string(width) + "x" +
                                  std::to_string(height) + " pixels is larger than " +
                                  std::to_string(kMaxImageSide) + " on a side");
    // The final 4 asks for RGBA whatever the file holds, so `channels` reports the file's own
    // count and must not be used to size the buffer.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) return engine::make_error(std::string("broken picture: ") + stbi_failure_reason());
    engine::Picture picture;
    picture.width = width;
    picture.height = height;
    // The pixels are copied because stb's buffer has to be given back with `stbi_image_free`,
    // while the picture owns a vector.
    picture.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

engine::Result<std::string> encode_jpeg(const engine::Picture& picture, int quality) {
    if (!well_formed(picture)) return engine::make_error("no picture to encode");
    std::string rgb;
    rgb.reserve(std::size_t(picture.width) * picture.height * 3);
    // Keeps the first three bytes of every four, so 307200 bytes of RGBA become 230400 of RGB.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        rgb.append(reinterpret_cast<const char*>(&picture.rgba[i]), 3);
    std::string out;
    if (!stbi_write_jpg_to_func(append_bytes, &out, picture.width, picture.height, 3, rgb.data(),
                                quality))
        return engine::make_error("the picture could not be encoded as JPEG");
    return out;
}

engine::Result<std::string> encode_png(const engine::Picture& picture) {
    if (!well_formed(picture)) return engine::make_error("no picture to encode");
    std::string out;
    // The last argument is the distance between rows in bytes; rows are packed without gaps, so it
    // is four times the width.
    if (!stbi_write_png_to_func(append_bytes, &out, picture.width, picture.height, 4,
                                picture.rgba.data(), picture.width * 4))
        return engine::make_error("the picture could not be encoded as PNG");
    return out;
}

}  // namespace platform
