// The run's system services (platform::SystemDevices): permissions answered from the settings
// (`denied_permissions`, `--deny`), web requests through libcurl, and the opener: xdg-open in a
// window, a recording opener in headless runs, which only log what they would open. Installed
// into the World before the app starts. Main thread, at start-up.
#pragma once

namespace engine {
class World;
}
namespace game {
struct Settings;
}

void install_system_devices(engine::World& world, const game::Settings& settings, bool window);
