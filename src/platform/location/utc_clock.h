// UtcClock: where a location source reads "now" for the time stamp of a fix that comes without
// one. Seconds since 1970-01-01 00:00 UTC; called on the main thread only.
#pragma once

#include <functional>

namespace engine {
class World;
}

namespace platform {

using UtcClock = std::function<double()>;

// Reads the World's wall clock at each call, so a run with --clock stamps fixes on its clock.
// The World must outlive the clock.
UtcClock world_utc_clock(engine::World& world);

}  // namespace platform
