// Photo files of the catch screen are named by the local date and time to the second,
// "yyyy-MM-dd-HH-mm-ss.jpg". A later photo of the same second takes the same name with "-2",
// "-3", ... before ".jpg", so no photo replaces another. Any thread (one writer per folder).
#pragma once

#include <filesystem>
#include <string>

#include "engine/clock.h"

namespace game {

std::string photo_file_name(const engine::DateTime& local, int copy = 1);

// The path in `folder` for a photo taken at `local`: the first of the second's names that no
// file or folder holds yet.
std::filesystem::path new_photo_path(const std::filesystem::path& folder,
                                     const engine::DateTime& local);

}  // namespace game
