// Reading the promotion descriptor as a hostile server may publish it: versions that are no int,
// texts too large to cache, lists too long to download, nesting meant to exhaust the stack.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "game/promo/app_descriptor.h"

namespace {

// Gives texts straight to parse_descriptor, with no server in between, and checks its optional
// result together with the log. A refused text yields no value and a warning that begins with the
// caller's prefix, while a list that is too long is read but cut. Recent log lines are cleared
// before each parse, so one case's warning cannot satisfy the next. The generated lists number
// their icons, which shows where the cut was made.
std::string games(int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::string(R"({"name": "App", "pkg": "p.q", "icon": "i)") +
                std::to_string(i) + "\"}";
    return "[" + list + "]";
}

TEST(AppDescriptor, ReadsOnlyWhatACacheCanHoldAndAVersionAnIntCanCompare) {
    engine::Log::set_stderr_enabled(false);
    // Valid JSON followed by blanks, so the size alone can be the reason to refuse it.
    const std::string padded =
        R"({"Version": 1, "games": []})" + std::string(game::kMaxDescriptorBytes, ' ');
    struct Case {
        const char* what;
        std::string text;
        bool read;
        std::string says;  // in the warning
    };
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would pass as version 1, so the range has to
    // be checked before the value is narrowed.
    const Case cases[] = {
        {"a plain version", R"({"Version": -3, "games": []})", true, ""},
        {"a version past an int", R"({"Version": 4294967297, "games": []})", false, "Version"},
        {"a version of 1e300", R"({"Version": 1e300, "games": []})", false, "Version"},
        {"a fractional version", R"({"Version": 1.5, "games": []})", false, "Version"},
        {"a version in quotes", R"({"Version": "2", "games": []})", false, "Version"},
        {"games not a list", R"({"Version": 2, "games": {}})", false, "not an array"},
        {"an app without its picture", R"({"Version": 2, "games": [{"name": "a", "pkg": "b"}]})",
         false, "icon"},
        {"a text over the cache's size", padded, false, "bytes, more than 1048576"},
        {"nesting a hundred thousand deep", std::string(100000, '['), false, "parse error"},
        {"truncated", R"({"Version": 2, "games": [{"name": "a", "pk)", false, "parse error"},
        {"not JSON at all", "\x89PNG\r\n\x1a\n", false, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::clear_recent();
        const auto desc = game::parse_descriptor(c.text, "Test: ");
        EXPECT_EQ(desc.has_value(), c.read);
        if (!c.read) {
            EXPECT_TRUE(engine::Log::contains("Test: Json parse error"));
        }
        if (!c.says.empty()) {
            EXPECT_TRUE(engine::Log::contains(c.says));
        }
    }
    engine::Log::set_stderr_enabled(true);
}

TEST(AppDescriptor, TenThousandAppsAreCutToTheFirstHundredWithAWarning) {
    engine::Log::set_stderr_enabled(false);
    engine::Log::clear_recent();
    // Ten thousand entries of about 47 characters make some 470 KB, below the byte limit, so the
    // limit on the count is the one that acts.
    const auto desc =
        game::parse_descriptor(R"({"Version": 7, "games": )" + games(10000) + "}", "Test: ");
    ASSERT_TRUE(desc);
    // The count is the number of apps kept, not the 10000 listed, so it agrees with the size of
    // `Items`.
    EXPECT_EQ(desc->AppsCount, game::kMaxDescriptorApps);
    ASSERT_EQ(desc->Items.size(), std::size_t(game::kMaxDescriptorApps));
    // The last icon kept is number 99: the cut keeps the head of the list in its order.
    EXPECT_EQ(desc->Items.back().IconUrl, "i99");
    EXPECT_TRUE(engine::Log::contains(
        "Test: the descriptor lists 10000 apps: only the first 100 are read"));
    engine::Log::set_stderr_enabled(true);
}

}  // namespace
