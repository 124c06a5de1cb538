// The run's location devices: the polled service (gpsd when `use_gpsd`, else the hand-driven
// fake fed by the script's `fix` and `gps` commands), native updates replayed from `--track FILE`
// (or hand-driven without one), a reachability that says online, and the fake compass and motion
// sensor, turned by the desktop keys Q and E and jolted by Space. Installed into the World before
// the app starts, so the script commands exist when the script is read. Main thread, at start-up.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {
class World;
}

// 0 when installed; otherwise the reason is logged and the exit code is returned (a track file
// that cannot be used stops the start).
int install_location_devices(engine::World& world,
                             const std::optional<std::filesystem::path>& track, bool use_gpsd);
