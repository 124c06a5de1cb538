/*
 * Settles where lasting files go and checks at start-up that the folder can be used. `open` takes
 * the first usable candidate from `choose`, creates it, tests it and only then builds a
 * DataFolder, so holding one means those checks passed at that time. Failures are logged and
 * returned as errors. `file` then joins plain names to the stored path without touching the disk.
 */
#include "platform/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

engine::Result<fs::path> choose(const std::optional<fs::path>& flag, const EnvironmentLookup& env) {
    if (flag) {
        if (flag->empty()) return engine::make_error("--data-dir needs a folder");
        // Made absolute now, so a later change of working directory does not move the folder.
        return fs::absolute(*flag);
    }
    // Relative base directories are invalid by the XDG rules and are passed over.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / DataFolder::kAppFolder;
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return fs::absolute(fs::path(*home) / ".local" / "share" / DataFolder::kAppFolder);
    }
    return engine::make_error(
        "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
}

}  // namespace

std::optional<std::string> process_environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

engine::Result<DataFolder> DataFolder::open(const std::optional<fs::path>& data_dir_flag,
                                            const EnvironmentLookup& env) {
    auto chosen = choose(data_dir_flag, env);
    if (!chosen.ok()) {
        engine::Log::error("Data folder: " + chosen.error());
        return engine::make_error(chosen.error());
    }
    const fs::path& path = *chosen;
    std::error_code ec;
    // A folder that already exists is not an error here. The checks below run in order and the
    // first that fails gives the message.
    fs::create_directories(path, ec);
    std::string problem;
    if (ec) {
        problem = "cannot create " + path.string() + ": " + ec.message();
    } else if (!fs::is_directory(path, ec)) {
        problem = path.string() + " is not a folder";
    } else if (access(path.c_str(), W_OK | X_OK) != 0) {
        problem = path.string() + " is not writable";
    }
    if (!problem.empty()) {
        engine::Log::error("Data folder: " + problem);
        return engine::make_error("data folder: " + problem);
    }
    engine::Log::info("Data folder: " + path.string());
    return DataFolder(path);
}

engine::Result<fs::path> DataFolder::file(std::string_view name) const {
    // The length 3 is given because the set of refused characters holds a NUL, at which a plain
    // literal would end. "a/b" is refused while "a..b" passes, since dots matter only when they
    // are the whole name.
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) return engine::make_error("not a plain file name: \"" + std::string(name) + "\"");
    return path_ / name;
}

}  // namespace platform
