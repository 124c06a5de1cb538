// Reading a whole small file the player names (a script, the settings, a GPS track) with a size
// cap. Only regular files are read: a folder, a device such as /dev/zero or a FIFO without a
// writer is refused at once instead of hanging the start or filling memory. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace engine {

// The file's bytes, or why not: "does not exist", "is not a regular file", "is larger than
// <cap>", or the system's reason. The message does not name the file; the caller does.
Result<std::string> read_text_file(const std::filesystem::path& file, std::uintmax_t max_bytes);

// "1 MiB", "64 MiB", "512 bytes": a cap as the messages say it.
std::string byte_size_text(std::uintmax_t bytes);

}  // namespace engine
