#include "game/catching/photo_files.h"

#include <cstdio>

namespace game {

std::string photo_file_name(const engine::DateTime& local) {
    char name[40];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d-%02d-%02d.jpg", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return name;
}

}  // namespace game
