/*
 * Keeps the command table and reads a script's text into steps. parse cuts the text into lines,
 * script_words cuts each line into words, the first word picks the command and its parser gets the
 * rest. The first bad line ends the reading with an error, so no partial script is returned.
 */
#include "engine/script/script_commands.h"

#include "engine/script/engine_commands.h"

namespace engine {

ScriptCommands::ScriptCommands(World&) {
    add_engine_commands(*this);
}

void ScriptCommands::add(std::string name, std::string usage, ScriptParser parser) {
    commands_[std::move(name)] = Command{std::move(usage), std::move(parser)};
}

bool ScriptCommands::has(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

std::vector<std::string> script_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        // '#' is tested only where a word would begin: "tap 5 6 # here" gives three words, while
        // "a#b" stays one word.
        if (i == line.size() || line[i] == '#') break;
        std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

Result<Script> ScriptCommands::parse(std::string_view text) const {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    // With <= a text that ends in a newline, or an empty text, gives one last empty line, which is
    // skipped. The loop ends because pos becomes size + 1 after the last line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted too, so the number matches the line in the script's
        // text.
        ++number;

        std::vector<std::string> words = script_words(line);
        if (words.empty()) continue;
        std::string name = std::move(words.front());
        // The parser sees only the words after the name, so its index 0 is the first argument.
        words.erase(words.begin());
        auto found = commands_.find(name);
        if (found == commands_.end())
            return make_error("line " + std::to_string(number) + ": unknown command '" + name +
                              "'");
        auto action = found->second.parser(ScriptArgs(std::move(words)));
        if (!action) {
            return make_error("line " + std::to_string(number) + ": " + name + " " +
                              action.error() + " (usage: " + found->second.usage + ")");
        }
        script.push_back(ScriptStep{number, std::move(name), std::move(action.value())});
    }
    return script;
}

}  // namespace engine
