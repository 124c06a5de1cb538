/*
 * Plays the steps in order through one ScriptContext and reports how the run ended.
 */
#include "engine/script/script_runner.h"

#include "engine/event_log.h"

namespace engine {

namespace {
const char* end_name(ScriptEnd end) {
    switch (end) {
        case ScriptEnd::Ended:
            return "ended";
        case ScriptEnd::Quit:
            return "quit";
        case ScriptEnd::HostClosed:
            return "closed";
        case ScriptEnd::Failed:
            return "failed";
    }
    return "ended";
}
}  // namespace

// The context outlives a call: its stop flags are not reset, so a second run after a stop plays no
// step, and the frame count goes on adding up.
ScriptEnd ScriptRunner::run(const Script& script) {
    World& world = context_.world();
    for (const ScriptStep& step : script) {
        // Tested before the event is sent, so a step that won't be played isn't announced.
        if (context_.stopped()) break;
        context_.set_line(step.line);
        EventLog::emit_to(world, "script", {{"line", step.line}, {"command", step.command}});
        step.action(context_);
    }
    // More than one flag may be set, so the order decides: a failure hides a quit, and a quit
    // hides a closed host.
    ScriptEnd end = context_.failed()           ? ScriptEnd::Failed
                    : context_.quit_requested() ? ScriptEnd::Quit
                    : context_.host_closed()    ? ScriptEnd::HostClosed
                                                : ScriptEnd::Ended;
    EventLog::emit_to(world, "run", {{"result", end_name(end)}, {"frames", context_.frames_run()}});
    return end;
}

}  // namespace engine
