// ScriptRunner: plays a read script against a World at the fixed 60 Hz step, one command after
// another, through the host's frame function (the headless loop by default). Each command is
// announced as a "script" event (line, command) and the run's end as a "run" event (result:
// ended, quit, closed or failed; frames). Main thread only.
#pragma once

#include <cstdint>

#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"

namespace engine {

enum class ScriptEnd { Ended, Quit, HostClosed, Failed };

class ScriptRunner {
  public:
    explicit ScriptRunner(World& world, FrameStep frame = {}) : context_(world, std::move(frame)) {}

    ScriptEnd run(const Script& script);
    std::int64_t frames_run() const { return context_.frames_run(); }

  private:
    ScriptContext context_;
};

}  // namespace engine
