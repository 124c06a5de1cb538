// Track files for `--track FILE`: reads a GPX or NMEA file (told apart by content: GPX starts
// with '<') into a Track. Main thread, at start-up.
#pragma once

#include <filesystem>

#include "engine/result.h"
#include "platform/location/track/track.h"

namespace platform {

// An error when the file cannot be read, is larger than any walk (64 MiB) or holds no usable
// point; malformed lines inside a readable file are skipped with a warning each.
engine::Result<Track> load_track(const std::filesystem::path& path);

}  // namespace platform
