// Reading scripts: which lines are commands, and bad lines stopping the read with their number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/script_commands.h"
#include "engine/world.h"

namespace {

// Parses script text without running it and checks the commands, line numbers or error that come
// back. The tables pair a text with the command names expected from it, or with a fragment of the
// error. A parse gives either the steps or an error, so a script with a bad line yields nothing to
// play. Commands added to the world's ScriptCommands service are read in the same way as the
// built-in ones, as the last test shows.
struct Good {
    const char* text;
    std::vector<std::string> commands;
};

TEST(ScriptParse, ReadsCommandsAndSkipsCommentsAndBlankLines) {
    const Good cases[] = {
        {"wait 1.5", {"wait"}},
        {"wait 0\nwait 86400", {"wait", "wait"}},
        {"tap 540 960\ntap -10 2e3", {"tap", "tap"}},
        {"drag 100 200 300 400 0.5", {"drag"}},
        {"key space 0.25\nkey W 1", {"key", "key"}},
        {"press UIMapController.ShowShop", {"press"}},
        {"quit", {"quit"}},
        {"# a comment\n\n   \t\n  # indented comment\nwait 1   # trailing comment", {"wait"}},
        {"wait 1\r\ntap 1 2\r\n", {"wait", "tap"}},  // a script saved with CR LF line ends
        {"", {}},
    };
    engine::World world;
    auto& commands = world.service<engine::ScriptCommands>();
    for (const auto& c : cases) {
        auto script = commands.parse(c.text);
        ASSERT_TRUE(script.ok()) << c.text << ": " << script.error();
        // Comparing the whole list of names also checks the number and order of steps, so a
        // comment or blank line that produced a step would fail here.
        std::vector<std::string> names;
        for (const auto& step : *script) names.push_back(step.command);
        EXPECT_EQ(names, c.commands) << c.text;
    }
}

TEST(ScriptParse, KeepsTheLineNumberOfEachCommand) {
    engine::World world;
    auto script =
        world.service<engine::ScriptCommands>().parse("# intro\n\nwait 1\n# more\ntap 1 2\n");
    ASSERT_TRUE(script.ok());
    ASSERT_EQ(script->size(), 2u);
    EXPECT_EQ((*script)[0].line, 3);
    EXPECT_EQ((*script)[1].line, 5);
}

struct Bad {
    const char* text;
    const char* message;  // a fragment of the error
};

TEST(ScriptParse, BadLinesNameTheirLineAndWhatIsWrong) {
    // An argument must be a number as a whole, so "1.5s" is refused, and nan doesn't count as one.
    // "1e9" does read as a number but lies above 86400. Command names are matched by case, so WAIT
    // is unknown.
    const Bad cases[] = {
        {"jump 3", "line 1: unknown command 'jump'"},
        {"wait 1\n\nWAIT 1", "line 3: unknown command 'WAIT'"},
        {"wait", "line 1: wait takes 1 argument, got 0 (usage: wait SECONDS)"},
        {"wait 1 2", "line 1: wait takes 1 argument, got 2"},
        {"wait abc", "SECONDS must be a number, got 'abc'"},
        {"wait 1.5s", "got '1.5s'"},
        {"wait -1", "SECONDS must be from 0 to 86400, got '-1'"},
        {"wait 1e9", "got '1e9'"},
        {"wait nan", "SECONDS must be a number, got 'nan'"},
        {"wait inf", "got 'inf'"},
        {"tap 10", "line 1: tap takes 2 arguments, got 1 (usage: tap X Y)"},
        {"tap 10 y", "Y must be a number, got 'y'"},
        {"drag 0 0 1 1", "usage: drag X0 Y0 X1 Y1 SECONDS"},
        {"drag 0 0 x 1 1", "X1 must be a number"},
        {"key space", "usage: key KEY SECONDS"},
        {"key space -2", "SECONDS must be from 0"},
        {"press", "usage: press OPERATION"},
        {"press ShowShop", "OPERATION must be Type.Operation, got 'ShowShop'"},
        {"press .ShowShop", "got '.ShowShop'"},
        {"press UIMapController.", "got 'UIMapController.'"},
        {"press UIMapController.ShowShop maybe", "must be if-there, got 'maybe'"},
        {"tap-object Dino soon", "must be if-there, got 'soon'"},
        {"quit now", "quit takes 0 arguments, got 1"},
        {"wait 1\ntap 1 2\nwait x\njump", "line 3:"},  // the first bad line is reported
    };
    engine::World world;
    auto& commands = world.service<engine::ScriptCommands>();
    for (const auto& c : cases) {
        auto script = commands.parse(c.text);
        ASSERT_FALSE(script.ok()) << c.text;
        // The fragment may stand anywhere in the error, so an entry can leave out the line prefix
        // or the usage text.
        EXPECT_NE(script.error().find(c.message), std::string::npos)
            << c.text << " gave: " << script.error();
    }
}

TEST(ScriptParse, OtherLayersAddCommandsThatReadTheirOwnArguments) {
    engine::World world;
    auto& commands = world.service<engine::ScriptCommands>();
    std::vector<double> fixes;
    // The reader runs while a line is parsed: it checks the arguments and returns either an error
    // or an action to be run later with the script.
    commands.add("fix", "fix LAT LON [ACCURACY_M]",
                 [&](const engine::ScriptArgs& args) -> engine::Result<engine::ScriptAction> {
                     if (auto count = args.expect_count(2, 3); !count)
                         return engine::make_error(count.error());
                     auto lat = args.number(0, "LAT");
                     if (!lat) return engine::make_error(lat.error());
                     // The latitude is copied into the action because `lat` is gone once the
                     // reader returns. `fixes` is held by reference and must outlive the parsed
                     // script.
                     return engine::ScriptAction(
                         [&fixes, v = *lat](engine::ScriptContext&) { fixes.push_back(v); });
                 });
    EXPECT_TRUE(commands.has("fix"));

    auto good = commands.parse("fix 37.78 -122.41\nfix 37.79 -122.40 5");
    ASSERT_TRUE(good.ok()) << good.error();
    EXPECT_EQ(good->size(), 2u);

    auto bad = commands.parse("wait 1\nfix 37.78");
    ASSERT_FALSE(bad.ok());
    // Compares the complete message, so the line prefix and the usage text given to add() are both
    // checked for an added command.
    EXPECT_EQ(bad.error(),
              "line 2: fix takes 2 to 3 arguments, got 1 (usage: fix LAT LON [ACCURACY_M])");
}

}  // namespace
