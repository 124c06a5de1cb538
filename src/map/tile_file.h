// Reading one tile file from disk with a size cap. Any thread.
#pragma once

#include <cstddef>
#include <filesystem>

#include "map/tile_source.h"

namespace map {

constexpr std::size_t kMaxTileFileBytes = 16u << 20;

// Found with the bytes, NotFound when there is no such file, Failed when it cannot be read or is
// larger than `max_bytes`.
TileData read_tile_file(const std::filesystem::path& path,
                        std::size_t max_bytes = kMaxTileFileBytes);

}  // namespace map
