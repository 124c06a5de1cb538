// Keeping freed memory for the next tile.
//
// Decoding and building a tile writes a few megabytes that live only until the tile is dropped.
// glibc's allocator hands freed memory at the top of its heap back to the system once more than
// a little (128 KB to a few MB, by its own rule) lies free there, so each new tile would fault
// its megabytes in afresh: hundreds of page faults per tile, which on a virtual machine cost
// more than the decoding itself. Each program that builds tiles therefore lets the allocator
// keep up to kKeptFreeMemory of free memory mapped for reuse, first thing in its main.
#pragma once

#include <cstddef>

namespace map {

inline constexpr std::size_t kKeptFreeMemory = std::size_t{64} << 20;

// Idempotent and cheap after the first call; a no-op where the C library is not glibc.
void keep_freed_tile_memory();

}  // namespace map
