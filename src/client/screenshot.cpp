/*
 * Turns a picture in memory into a PNG on disk and picks a free, time-based name for it. The two
 * functions share no state: a caller can take a path from the naming one and hand it to the
 * writer.
 */
#include "client/screenshot.h"

#include <stb_image_write.h>

#include <cstdio>
#include <system_error>

namespace client {

engine::Status write_png(const std::filesystem::path& path, const engine::Picture& picture) {
    // The buffer must hold exactly four bytes per pixel, so 2 x 2 needs 16. Widening to size_t
    // first keeps a large product from overflowing int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != std::size_t(picture.width) * picture.height * 4)
        return engine::make_error("screenshot " + path.string() + ": no picture to write");
    std::filesystem::path part = path;
    part += ".part";
    if (!stbi_write_png(part.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return engine::make_error("screenshot " + path.string() + ": cannot write the file");
    }
    // The part file sits beside its target, so the rename stays within one folder.
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return engine::make_error("screenshot " + path.string() + ": cannot write the file");
    }
    return {};
}

std::filesystem::path screenshot_name(const std::filesystem::path& folder,
                                      const engine::DateTime& local) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "dinoroam-%04d%02d%02d-%02d%02d%02d", local.year,
                  local.month, local.day, local.hour, local.minute, local.second);
    std::filesystem::path candidate = folder / (std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return candidate;
}

}  // namespace client
