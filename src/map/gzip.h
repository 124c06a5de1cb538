// Gzip detection and size-capped inflation for compressed tiles (servers and MBTiles files
// often store tiles gzipped). Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace map {

constexpr std::size_t kMaxInflatedTileBytes = 32u << 20;  // larger than any real tile

bool is_gzip(std::string_view bytes);  // the gzip magic bytes 1f 8b

// Inflates one gzip stream; an error when the stream is broken, truncated or would inflate
// beyond `max_output` bytes (a defence against compression bombs).
engine::Result<std::string> gunzip(std::string_view bytes,
                                   std::size_t max_output = kMaxInflatedTileBytes);

// Gzip-compresses `bytes` (tests and tools write compressed tiles with it).
std::string gzip(std::string_view bytes);

}  // namespace map
