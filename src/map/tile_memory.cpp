#include "map/tile_memory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace map {

void keep_freed_tile_memory() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Blocks below the mmap threshold come from the heap, whose freed memory is reused;
        // above it each block is mapped and unmapped on its own. Setting either turns off
        // glibc's sliding thresholds, so both are set: a mesh buffer (about a megabyte) stays
        // in the heap, and up to kKeptFreeMemory of free heap top is kept.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kKeptFreeMemory / 4));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory));
    });
#endif
}

}  // namespace map
