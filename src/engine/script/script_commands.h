// ScriptCommands: the table of script commands, one line each ("wait 1.5", "tap 540 960"),
// and the reader that turns a script's text into runnable steps. A World service; the engine's
// own commands (wait, tap, drag, key, press, quit) are in it from the start, and other layers
// add theirs with `add` (a parser that checks the words and an action that runs them).
//
// Script text: one command a line; blank lines and everything from a '#' that starts a word are
// skipped. A script is read whole before it runs, so an unknown command or a malformed argument
// anywhere stops it before its first frame, with the line number. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "engine/script/script_args.h"

namespace engine {

class ScriptContext;
class World;

// What a command does when its line runs (between frames, running frames as it needs).
using ScriptAction = std::function<void(ScriptContext&)>;
// Checks a command's words when the script is read; an error says what is wrong with them.
using ScriptParser = std::function<Result<ScriptAction>(const ScriptArgs&)>;

struct ScriptStep {
    int line = 0;
    std::string command;
    ScriptAction action;
};
using Script = std::vector<ScriptStep>;

class ScriptCommands {
  public:
    explicit ScriptCommands(World& world);

    // Adds a command, or replaces one of that name. `usage` is shown with every error, e.g.
    // "fix LAT LON [ACCURACY_M]".
    void add(std::string name, std::string usage, ScriptParser parser);
    bool has(std::string_view name) const;

    // The steps of a script, or "line N: ..." naming the first bad line.
    Result<Script> parse(std::string_view text) const;

  private:
    struct Command {
        std::string usage;
        ScriptParser parser;
    };
    std::map<std::string, Command, std::less<>> commands_;
};

// The words of one script line, without its comment.
std::vector<std::string> script_words(std::string_view line);

}  // namespace engine
