/*
 * Wraps a world's UTC clock in a callable that converts each reading to seconds as a double.
 */
#include "platform/location/utc_clock.h"

#include <chrono>

#include "engine/world.h"

namespace platform {

UtcClock world_utc_clock(engine::World& world) {
    return [&world] {
        const auto since_epoch = world.clock().now_utc().time_since_epoch();
        return std::chrono::duration<double>(since_epoch).count();
    };
}

}  // namespace platform
