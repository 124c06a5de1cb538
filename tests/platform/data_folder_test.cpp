/*
 * Checks how the data folder is chosen, created and guarded. Each test hands DataFolder::open an
 * optional flag and a made-up environment, so the real HOME and XDG_DATA_HOME play no part, and
 * compares the result with paths under a fresh temporary folder. Tables of cases cover the order
 * of precedence and the failures. The last test asks an opened folder for file names and expects a
 * path inside it or an error.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "support/fake_environment.h"
#include "support/temp_folder.h"

namespace {

using platform::DataFolder;
using test_support::fake_environment;
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::set_stderr_enabled(false); }
    // The switch is static and outlives the test, so it has to be turned back on for the tests
    // that follow.
    void TearDown() override { engine::Log::set_stderr_enabled(true); }

    test_support::TempFolder temp_;
    // Built from temp_, which must stay declared above it because members are initialised in
    // declaration order.
    std::string root_ = temp_.path().string();
};

TEST_F(DataFolderTest, TheFlagWinsThenXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<fs::path> flag;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // A flag is used exactly as given, while the other two sources get "dinoroam" appended. An
    // empty or relative XDG_DATA_HOME counts as unset and falls through to HOME.
    const Case cases[] = {
        {"flag",
         fs::path(root_) / "flag",
         {{"XDG_DATA_HOME", root_ + "/xdg"}, {"HOME", root_}},
         fs::path(root_) / "flag"},
        {"xdg",
         std::nullopt,
         {{"XDG_DATA_HOME", root_ + "/xdg"}, {"HOME", root_ + "/home"}},
         fs::path(root_) / "xdg" / "dinoroam"},
        {"empty xdg",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", root_ + "/home"}},
         fs::path(root_) / "home/.local/share/dinoroam"},
        {"relative xdg",
         std::nullopt,
         {{"XDG_DATA_HOME", "rel"}, {"HOME", root_ + "/home"}},
         fs::path(root_) / "home/.local/share/dinoroam"},
        {"home only",
         std::nullopt,
         {{"HOME", root_ + "/h2"}},
         fs::path(root_) / "h2/.local/share/dinoroam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = DataFolder::open(c.flag, fake_environment(c.env));
        ASSERT_TRUE(folder.ok()) << folder.error();
        EXPECT_EQ(folder->path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, ARelativeFlagIsTakenFromTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(temp_.path());
    auto folder = DataFolder::open(fs::path("some/where"), fake_environment({}));
    // The working folder belongs to the whole process, so it is put back before any assertion can
    // leave the test early.
    fs::current_path(before);
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder->path(), temp_ / "some/where");
    EXPECT_TRUE(fs::is_directory(temp_ / "some/where"));
}

TEST_F(DataFolderTest, FailuresAreClearErrorsAndTouchNothing) {
    std::ofstream(temp_ / "taken") << "keep me";
    struct Case {
        const char* name;
        std::optional<fs::path> flag;
        std::map<std::string, std::string> env;
        const char* says;
    };
    // The empty flag fails although HOME is usable: a flag that was given never falls back to the
    // environment.
    const Case cases[] = {
        {"no variables", std::nullopt, {}, "--data-dir"},
        {"empty home", std::nullopt, {{"HOME", ""}}, "--data-dir"},
        {"empty flag", fs::path(), {{"HOME", root_}}, "--data-dir"},
        {"a file in the way", temp_ / "taken", {}, "taken"},
        {"a file above it", temp_ / "taken" / "below", {}, "taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = DataFolder::open(c.flag, fake_environment(c.env));
        ASSERT_FALSE(folder.ok());
        EXPECT_NE(folder.error().find(c.says), std::string::npos) << folder.error();
    }
    std::ifstream in(temp_ / "taken");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
}

TEST_F(DataFolderTest, FileNamesCannotLeaveTheFolder) {
    auto folder = DataFolder::open(temp_ / "data", fake_environment({}));
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(folder->file("adsMore.json").value(), temp_ / "data" / "adsMore.json");
    EXPECT_EQ(folder->file("icon.png.png").value(), temp_ / "data" / "icon.png.png");
    // The explicit length 3 keeps the NUL inside the last name; without it the view would end at
    // "a".
    const std::string_view bad_names[] = {
        "", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", std::string_view("a\0b", 3)};
    for (std::string_view bad : bad_names) EXPECT_FALSE(folder->file(bad).ok()) << bad;
}

}  // namespace
