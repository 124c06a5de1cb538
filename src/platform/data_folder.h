// DataFolder: where the game keeps what lasts between runs (the preferences database, photos,
// the promotion caches). `--data-dir DIR` wins, then $XDG_DATA_HOME/dinoroam, then
// ~/.local/share/dinoroam; the folder is created with its parents when first opened.
// Main thread, at start-up; the paths it hands out may be used from any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace platform {

// Reads one environment variable; tests pass a table of their own.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> process_environment(std::string_view name);

class DataFolder {
  public:
    static constexpr const char* kAppFolder = "dinoroam";

    // Picks the folder and creates it if missing; an error when no folder can be found or made.
    static engine::Result<DataFolder> open(
        const std::optional<std::filesystem::path>& data_dir_flag,
        const EnvironmentLookup& env = process_environment);

    const std::filesystem::path& path() const { return path_; }

    // A file directly inside the folder. Names come from downloads too, so one that is empty,
    // "." or "..", or holds a slash, a backslash or a NUL is refused: nothing leaves the folder.
    engine::Result<std::filesystem::path> file(std::string_view name) const;

  private:
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace platform
