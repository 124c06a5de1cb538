// The run's media devices: the machine's V4L2 cameras (the synthetic test picture when it has
// none, and always in scripted runs, so they play the same everywhere), stb photo encoding, a
// solid stand-in for the shown frame (the window replaces it with its own last frame) and the
// share folder "share" in the data folder. Installed into the World before the app starts.
// Main thread, at start-up.
#pragma once

#include <filesystem>

namespace engine {
class World;
}

void install_media_devices(engine::World& world, const std::filesystem::path& data_folder,
                           bool scripted);
