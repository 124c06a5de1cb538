// The game's command line: what each option means, its checks and the --help text. Bad input
// (an unknown option, a missing or malformed value) is an error naming the option; main prints it
// and exits with code 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/clock.h"
#include "engine/result.h"

struct CommandLine {
    bool help = false;
    bool headless = false;
    bool check_invariants = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> events;
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::filesystem::path> settings;
    std::optional<std::string> tiles;
    std::optional<std::string> deny;  // permissions to answer "no": location, camera
    std::optional<std::filesystem::path> track;
    std::unique_ptr<engine::ManualClock> clock;  // --clock: the local start time
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> screenshot;
};

engine::Result<CommandLine> parse_command_line(int argc, const char* const* argv);

// One line per option; `window_mode` says whether this build can open a window.
std::string help_text(bool window_mode);
