// Screenshots as PNG files (stb_image_write). `write_png` writes a top-row-first picture through
// a temporary file, so a failed write never leaves half a picture under the name;
// `screenshot_name` makes the timestamped file name F12 uses in the data folder. Any thread.
#pragma once

#include <filesystem>
#include <string>

#include "engine/clock.h"
#include "engine/result.h"
#include "engine/ui/raw_image.h"

namespace client {

engine::Status write_png(const std::filesystem::path& path, const engine::Picture& picture);
// "dinoroam-YYYYMMDD-HHMMSS.png", with "-2", "-3", ... when that name is already in `folder`.
std::filesystem::path screenshot_name(const std::filesystem::path& folder,
                                      const engine::DateTime& local);

}  // namespace client
