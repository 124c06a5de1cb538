/*
 * Registers a script command that works in two stages: the outer function checks the arguments and
 * builds an action, and the action takes the picture when it is run.
 */
#include "client/screenshot_command.h"

#include "engine/log.h"
#include "engine/script/script_commands.h"

namespace client {

void add_screenshot_command(engine::ScriptCommands& commands, TakeScreenshot take) {
    commands.add("screenshot", "screenshot FILE",
                 [take](const engine::ScriptArgs& args) -> engine::Result<engine::ScriptAction> {
                     if (auto count = args.expect_count(1, 1); !count)
                         return engine::make_error(count.error());
                     std::filesystem::path file = args.text(0);
                     // Copies of the callback and path are captured, so the action doesn't depend
                     // on the argument list still existing when it runs.
                     return engine::ScriptAction([take, file](engine::ScriptContext&) {
                         if (!take) {
                             engine::Log::warning("screenshot " + file.string() +
                                                  " skipped: a headless run draws no pictures");
                             return;
                         }
                         if (auto taken = take(file); !taken) engine::Log::error(taken.error());
                     });
                 });
}

}  // namespace client
