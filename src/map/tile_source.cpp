/*
 * Supplies an executor that returns only after the work has finished.
 */
#include "map/tile_source.h"

namespace map {

Executor inline_executor() {
    return [](std::function<void()> work) { work(); };
}

}  // namespace map
