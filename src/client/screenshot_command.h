// The script command `screenshot FILE`: writes a PNG of the window as last shown, at that
// point of the script. In a headless run there is no picture; the command says so in a warning
// and the script goes on, so one script serves both kinds of run. Main thread, between frames.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/result.h"

namespace engine {
class ScriptCommands;
}

namespace client {

using TakeScreenshot = std::function<engine::Status(const std::filesystem::path& file)>;

// `take` is empty for a headless run. A failed picture is logged as an error.
void add_screenshot_command(engine::ScriptCommands& commands, TakeScreenshot take);

}  // namespace client
