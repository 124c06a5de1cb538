// The tile source the map scene plays on, from the `tile_source` setting: the shipped San
// Francisco data (looked for beside the executable and above the working folder), or the named
// source, always over-zoomed and backed by generated tiles. A source that cannot be opened is
// logged and the map shows generated tiles. Main thread, while the scene is built.
#pragma once

#include <filesystem>
#include <string>

#include "map/tile_source.h"

namespace game {

map::TileSourcePtr open_map_scene_tiles(const std::string& tile_source,
                                        const std::filesystem::path& cache_folder);

}  // namespace game
