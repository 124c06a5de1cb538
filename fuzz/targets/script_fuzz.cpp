// Headless scripts (--script FILE) through the script reader, with the commands every World
// knows.
//
// Promises checked beyond "no crash": a script that reads has one runnable step per command
// line, each naming a known command, in line order inside the text; a refused one names a line
// that exists.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/script/script_commands.h"
#include "engine/world.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    static engine::World world;
    const auto& commands = world.service<engine::ScriptCommands>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;

    auto script = commands.parse(text);
    if (!script) {
        const std::string& message = script.error();
        long line = 0;
        FUZZ_CHECK(message.starts_with("line "), "a refusal names its line");
        auto [end, error] =
            std::from_chars(message.data() + 5, message.data() + message.size(), line);
        FUZZ_CHECK(error == std::errc() && *end == ':' && line >= 1 && line <= lines,
                   "the named line exists");
        return 0;
    }
    std::size_t command_lines = 0;
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = std::min(text.find('\n', pos), text.size());
        if (!engine::script_words(text.substr(pos, end - pos)).empty()) ++command_lines;
        pos = end + 1;
    }
    FUZZ_CHECK(script->size() == command_lines, "one step per command line");
    int previous = 0;
    for (const engine::ScriptStep& step : *script) {
        FUZZ_CHECK(step.line > previous && step.line <= lines, "steps in line order");
        FUZZ_CHECK(commands.has(step.command), "a step runs a known command");
        FUZZ_CHECK(static_cast<bool>(step.action), "a step has something to run");
        previous = step.line;
    }
    return 0;
}
