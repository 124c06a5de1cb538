/*
 * Formats a timestamp into a photo name and tries rising copy numbers in a folder until a name is
 * unused.
 */
#include "game/catching/photo_files.h"

#include <cstdio>
#include <system_error>

namespace game {

std::string photo_file_name(const engine::DateTime& local, int copy) {
    char name[48];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d-%02d-%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    std::string file = name;
    if (copy > 1) file += "-" + std::to_string(copy);
    return file + ".jpg";
}

std::filesystem::path new_photo_path(const std::filesystem::path& folder,
                                     const engine::DateTime& local) {
    for (int copy = 1;; ++copy) {
        auto path = folder / photo_file_name(local, copy);
        std::error_code ec;
        // symlink_status looks at the link itself, so even a link whose target is gone keeps its
        // name taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
    }
}

}  // namespace game
