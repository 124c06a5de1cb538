/*
 * One table of options drives both the parser and the help text, so an option added there is
 * recognised and listed together. parse_command_line walks the arguments once, looks each name up
 * in the table and lets the row's setter check and store the value in a CommandLine. The first
 * problem ends the parse with an error. An option given twice keeps its last value. Files are not
 * opened here, so a path that does not exist passes.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

namespace {

using Setter = std::function<engine::Status(CommandLine&, const std::string&)>;

// `value` does two jobs: it is the placeholder shown in help and errors, and its being null marks
// a flag. A row with a value must have a setter, because the parser calls it without checking;
// flags leave it null.
struct Option {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    Setter set;
};

// Builds a setter for whichever path field the member pointer names, so the path options share one
// body. It accepts any text; the parser has already turned away empty values.
Setter path_into(std::optional<std::filesystem::path> CommandLine::*field) {
    return [field](CommandLine& cl, const std::string& value) -> engine::Status {
        cl.*field = value;
        return {};
    };
}

engine::Status set_clock(CommandLine& cl, const std::string& value) {
    auto clock = engine::ManualClock::parse_iso(value);
    if (!clock) {
        return engine::make_error(
            "--clock wants a local time like 2024-12-24T18:30 or 2024-12-24T18:30:00, got '" +
            value + "'");
    }
    cl.clock = std::move(*clock);
    return {};
}

// from_chars for an unsigned type takes no sign and reports overflow, so "-1", "+1" and
// "4294967296" all fail. Comparing `stop` with the end rejects trailing text: "12x" stops at the
// x.
engine::Status set_seed(CommandLine& cl, const std::string& value) {
    std::uint32_t seed = 0;
    const char* end = value.data() + value.size();
    auto [stop, ec] = std::from_chars(value.data(), end, seed);
    if (value.empty() || ec != std::errc() || stop != end)
        return engine::make_error("--seed wants a whole number from 0 to 4294967295, got '" +
                                  value + "'");
    cl.seed = seed;
    return {};
}

// Built once on first use and kept for the life of the program, which is what lets find_option
// return a pointer into it.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"--headless", nullptr, "run without a window (the default when there is no display)",
         nullptr},
        {"--script", "FILE", "play the commands in FILE at a fixed 60 Hz step, then end",
         path_into(&CommandLine::script)},
        {"--events", "FILE", "write one JSON event a line to FILE",
         path_into(&CommandLine::events)},
        {"--data-dir", "DIR", "keep the preferences store and photos in DIR",
         path_into(&CommandLine::data_dir)},
        {"--settings", "FILE", "read settings from FILE instead of the default settings file",
         path_into(&CommandLine::settings)},
        {"--tiles", "SOURCE", "map tiles from a folder template, an MBTiles file or a URL template",
         [](CommandLine& cl, const std::string& v) -> engine::Status {
             // Kept as typed; main passes it on to the settings as the `tile_source` flag.
             cl.tiles = v;
             return {};
         }},
        {"--deny", "WHAT", "answer no to these permission questions: location, camera or both",
         [](CommandLine& cl, const std::string& v) -> engine::Status {
             // Also kept as typed, and passed on as the `denied_permissions` flag.
             cl.deny = v;
             return {};
         }},
        {"--track", "FILE", "replay a GPX or NMEA track as the GPS",
         path_into(&CommandLine::track)},
        {"--clock", "ISO-8601", "start the wall clock at this local time (TZ gives the zone)",
         set_clock},
        {"--seed", "N", "seed the random source with N", set_seed},
        {"--screenshot", "FILE", "write a PNG of the window to FILE after the script",
         path_into(&CommandLine::screenshot)},
        {"--check-invariants", nullptr,
         "check the game's state after every frame; a broken rule fails the run", nullptr},
        {"--help", nullptr, "show this help and exit", nullptr},
    };
    return table;
}

const Option* find_option(std::string_view name) {
    for (const auto& option : options())
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

engine::Result<CommandLine> parse_command_line(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string> inline_value;
        // Splits at the first '=' only, so the value may hold more of them: --tiles=a=b gives the
        // name --tiles and the value a=b. Without the leading dashes the argument stays whole and
        // fails the lookup.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = std::string(arg.substr(eq + 1));
            arg = arg.substr(0, eq);
        }
        const Option* option = find_option(arg);
        if (!option) return engine::make_error("unknown option '" + std::string(argv[i]) + "'");
        if (!option->value) {
            if (inline_value)
                return engine::make_error(std::string(option->name) + " takes no value");
            // Flags have no setter, so a new one needs a line here as well as its row in the
            // table. --help does not stop the parse: a bad option after it is still an error.
            if (arg == "--help") cl.help = true;
            if (arg == "--headless") cl.headless = true;
            if (arg == "--check-invariants") cl.check_invariants = true;
            continue;
        }
        std::string value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < argc) {
            // Takes the next argument whatever it looks like, so "--script --headless" reads
            // --headless as the file name. Advancing i keeps it from being parsed again as an
            // option.
            value = argv[++i];
        } else {
            return engine::make_error(std::string(option->name) + " needs " + option->value);
        }
        // Catches both forms of an empty value: "--seed=" and a separate empty argument.
        if (value.empty())
            return engine::make_error(std::string(option->name) + " needs " + option->value +
                                      ", got ''");
        if (auto set = option->set(cl, value); !set) return engine::make_error(set.error());
    }
    return cl;
}

std::string help_text(bool window_mode) {
    std::string text =
        "Usage: dinoroam [OPTION]...\nDinoroam: walk the real world and collect dinosaurs.\n\n";
    for (const auto& option : options()) {
        std::string left =
            std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // Pads the left part to 26 characters, or to two spaces past its end when it is longer
        // than 24. "  --seed N" has 10 characters and gets 16 spaces, so the descriptions line up.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + option.help + "\n";
    }
    text +=
        window_mode ? "\nThis build has a window mode.\n" : "\nThis build runs headless only.\n";
    text +=
        "\nScript commands, one a line: wait SECONDS, fix LAT LON [ACCURACY_M],\n"
        "gps off|initializing|failed, tap X Y, drag X0 Y0 X1 Y1 SECONDS, press OPERATION,\n"
        "tap-object WHAT (the nearest object on screen whose tag or name is WHAT, e.g. Dino,\n"
        "Markers1, Player; none on screen fails the run), with if-there after WHAT or\n"
        "OPERATION only what is on screen is tapped or pressed, key KEY SECONDS, scene NAME,\n"
        "screenshot FILE, quit. Points are pixels of a 1080 x 1920 screen, origin bottom left,\n"
        "in a window too.\n";
    text +=
        "Exit codes: 0 done, 1 a file or folder failed or a script step failed, 2 a bad option,\n"
        "setting or script line.\n";
    return text;
}
