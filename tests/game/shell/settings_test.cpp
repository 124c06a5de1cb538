/*
 * Checks how the game's settings are put together from built-in values, a JSON settings file and
 * command-line flags, and how bad input is refused. Most tests write a file under a temporary
 * folder, load it through a fake environment whose HOME points into that folder, and look at the
 * resulting settings or at the error text. Later layers win: built-in values first, then the file,
 * then the flags, while a key that a layer leaves out keeps the value from below. A refused load
 * must say which key or source is at fault without repeating the text it was given.
 */
#include "game/shell/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"
#include "support/fake_environment.h"
#include "support/muted_log_test.h"
#include "support/temp_folder.h"

namespace {

using game::Settings;
using game::SettingsSources;
using test_support::fake_environment;
namespace fs = std::filesystem;

// Several raw JSON literals below spell this text out again, so changing it here alone would leave
// the leak checks searching for something those inputs no longer contain.
constexpr const char* kSecret = "SECRET-7f3a";  // must never show in a message or the log

// Entries end in app0, app1 and so on, so they all differ; a non-empty `first` replaces entry 0
// only. Nothing is escaped, so `first` must hold no quote or backslash. A count of 0 gives an
// empty array.
std::string links_json(std::size_t count, const std::string& first = "") {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        std::string link = i == 0 && !first.empty()
                               ? first
                               : "market://details?id=org.example.app" + std::to_string(i);
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last.
        text += (i ? ",\"" : "\"") + link + "\"";
    }
    return text + "]";
}

class SettingsTest : public test_support::MutedLogTest {
  protected:
    // Returns the path so that a call can stand directly where a SettingsSources wants its chosen
    // file. Writing to the same path again replaces the old text.
    fs::path write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the text is flushed and the file closed by the end of this
        // statement, before a load reads it.
        std::ofstream(file) << text;
        return file;
    }
    // HOME is the one variable passed, so without a chosen file the lookup can find only
    // home_file_, and that exists only once a test has written it.
    engine::Result<Settings> load(SettingsSources sources = {}) {
        return game::load_settings(sources, fake_environment({{"HOME", home_.string()}}));
    }

    // Must stay ahead of the two paths below: members are initialised in the order they are
    // declared, and both are built from this one.
    test_support::TempFolder temp_;
    fs::path home_ = temp_ / "home";
    fs::path home_file_ = home_ / ".config/dinoroam/settings.json";
};

TEST_F(SettingsTest, DefaultsHoldEveryKeyTheGameNeedsInItsShape) {
    auto settings = load();  // no settings file anywhere: the built-in settings
    ASSERT_TRUE(settings.ok()) << settings.error();
    // The set folds repeats together, so its size reaches the required count only when that many
    // links are distinct.
    std::set<std::string> links(settings->store_links.begin(), settings->store_links.end());
    EXPECT_EQ(links.size(), game::kStoreLinkCount);
    for (const auto& link : links)
        EXPECT_EQ(link.rfind("market://details?id=com.dinoroam.", 0), 0u);
    EXPECT_EQ(settings->promo_image_base_url, "");
    EXPECT_EQ(settings->video_ads_game_id.size(), 7u);
    EXPECT_EQ(settings->test_device_id.size(), 32u);
    EXPECT_EQ(settings->video_placement_id, "video");
    EXPECT_EQ(settings->rewarded_video_placement_id, "rewardedVideo");
    EXPECT_TRUE(settings->share_link.ends_with("id=" + settings->app_package_id));
    EXPECT_EQ(settings->test_ads.fill_rate, 1.0);
    EXPECT_EQ(settings->demo_place, map::kDefaultDemoPlace.name);

    // The defaults, written out as a settings file, pass the checks a file goes through.
    const Settings& d = *settings;
    nlohmann::json file = {
        {"tile_source", d.tile_source},
        {"demo_place", d.demo_place},
        {"more_apps_descriptor_url", d.more_apps_descriptor_url},
        {"cross_promo_descriptor_url", d.cross_promo_descriptor_url},
        {"promo_image_base_url", d.promo_image_base_url},
        {"store_links", d.store_links},
        {"app_package_id", d.app_package_id},
        {"share_link", d.share_link},
        {"banner_ad_unit_id", d.banner_ad_unit_id},
        {"interstitial_ad_unit_id", d.interstitial_ad_unit_id},
        {"rewarded_ad_unit_id", d.rewarded_ad_unit_id},
        {"test_device_id", d.test_device_id},
        {"video_ads_game_id", d.video_ads_game_id},
        {"video_placement_id", d.video_placement_id},
        {"rewarded_video_placement_id", d.rewarded_video_placement_id},
        {"test_ads", {{"fill_rate", 1.0}, {"latency_s", 0.5}, {"fail_kinds", {"ads_init"}}}},
        {"window_tile_workers", d.window_tile_workers},
    };
    auto again = game::apply_settings_json(file.dump(), {}, "defaults");
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again->test_ads.fail_kinds, std::vector<std::string>{"ads_init"});
    // Zero is the lowest worker count accepted; the bad-value test below has -1 and 9 refused.
    auto fixed_order = game::apply_settings_json(R"({"window_tile_workers": 0})", {}, "test");
    ASSERT_TRUE(fixed_order.ok()) << fixed_order.error();
    EXPECT_EQ(fixed_order->window_tile_workers, 0);
}

TEST_F(SettingsTest, TheSettingsFileOverridesOnlyTheKeysItNames) {
    // The literal is cut in two around links_json so that the list gets exactly the 28 entries the
    // check asks for, numbered 0 to 27.
    write(home_file_, R"({
        "tile_source": "tiles/{z}-{x}-{y}.mvt",
        "promo_image_base_url": "http://127.0.0.1:8080/img/",
        "store_links": )" +
                          links_json(28) + R"(,
        "video_ads_game_id": "1234567",
        "test_ads": {"fill_rate": 0.25, "fail_kinds": ["banner_load", "video_show"]}
    })");
    auto settings = load();
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings->tile_source, "tiles/{z}-{x}-{y}.mvt");
    EXPECT_EQ(settings->promo_image_base_url, "http://127.0.0.1:8080/img/");
    EXPECT_EQ(settings->store_links[27], "market://details?id=org.example.app27");
    EXPECT_EQ(settings->video_ads_game_id, "1234567");
    EXPECT_EQ(settings->test_ads.fill_rate, 0.25);
    // The file's test_ads leaves latency_s out, so the built-in 0.5 stays: the object is merged
    // key by key, not replaced as a whole.
    EXPECT_EQ(settings->test_ads.latency_s, 0.5);
    EXPECT_EQ(settings->test_ads.fail_kinds,
              (std::vector<std::string>{"banner_load", "video_show"}));
    EXPECT_EQ(settings->banner_ad_unit_id, Settings{}.banner_ad_unit_id);
}

TEST_F(SettingsTest, XdgConfigHomeComesBeforeHomeAndTheFlagFileBeforeBoth) {
    const auto places = map::demo_places();
    // Each of the three files names a different place, so the place that comes back tells which
    // file was read; the indices 0 to 2 below need this check.
    ASSERT_GE(places.size(), 3u);
    auto demo_place_json = [](std::string_view name) {
        return R"({"demo_place": ")" + std::string(name) + R"("})";
    };
    write(home_file_, demo_place_json(places[0].name));
    write(temp_ / "xdg/dinoroam/settings.json", demo_place_json(places[1].name));
    auto env =
        fake_environment({{"HOME", home_.string()}, {"XDG_CONFIG_HOME", (temp_ / "xdg").string()}});
    EXPECT_EQ(game::load_settings({}, env)->demo_place, places[1].name);
    // The same two files are on disk, but this environment has no XDG_CONFIG_HOME, so the one
    // under HOME is read.
    EXPECT_EQ(load()->demo_place, places[0].name);

    SettingsSources chosen{write(temp_ / "mine.json", demo_place_json(places[2].name)), {}};
    EXPECT_EQ(game::load_settings(chosen, env)->demo_place, places[2].name);
}

TEST_F(SettingsTest, FlagsOverrideTheFileInCommandLineOrder) {
    write(home_file_, R"({"tile_source": "from file", "test_ads": {"latency_s": 2}})");
    SettingsSources sources;
    // Of two flags for one key the later wins. Its value would also parse as a JSON array, yet a
    // text key takes it as it stands, whereas the test_ads flag is parsed as JSON.
    sources.flags = {{"tile_source", "first"},
                     {"tile_source", "[\"text stays text\"]"},
                     {"test_ads", R"({"fill_rate": 0})"}};
    auto settings = load(sources);
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings->tile_source, "[\"text stays text\"]");
    EXPECT_EQ(settings->test_ads.fill_rate, 0.0);
    // The 2 comes from the file: the flag names only fill_rate, so merging inside test_ads works
    // across layers too.
    EXPECT_EQ(settings->test_ads.latency_s, 2.0);
}

TEST_F(SettingsTest, EachBadValueStopsTheStartNamingTheKeyButNotTheValue) {
    const std::string secret = kSecret;
    struct Case {
        std::string json;
        std::string names;
    };
    // Most rows break a single rule, often just past its limit: 27 links instead of 28, 5 digits
    // instead of 7, a fill_rate of 1.5. The last two never get as far as a key: one has a raw line
    // break inside a string, which JSON forbids, and the other a number too large for a double.
    const Case cases[] = {
        {R"({"banner_id": ")" + secret + R"("})", "\"banner_id\": unknown key"},
        {R"({"tile_source": 5})", "\"tile_source\": expected text"},
        {R"({"demo_place": "Atlantis"})", "\"demo_place\": expected the name of a demo place"},
        {R"({"banner_ad_unit_id": ["SECRET-7f3a"]})", "\"banner_ad_unit_id\""},
        {R"({"store_links": )" + links_json(27) + "}",
         "\"store_links\": expected an array of exactly 28"},
        {R"({"store_links": )" + links_json(28, "javascript:" + secret) + "}",
         "\"store_links\": entry 0"},
        {R"({"store_links": "market://details?id=a.b"})", "\"store_links\""},
        {R"({"video_ads_game_id": "12345"})", "\"video_ads_game_id\": expected 7 decimal digits"},
        {R"({"test_device_id": "0123456789abcdef0123456789abcdef"})", "\"test_device_id\""},
        {R"({"more_apps_descriptor_url": "file:///SECRET-7f3a"})", "\"more_apps_descriptor_url\""},
        {R"({"share_link": "market://details?id=a;rm -rf"})", "\"share_link\""},
        {R"({"app_package_id": "SECRET-7f3a"})", "\"app_package_id\""},
        {R"({"test_ads": {"fill_rate": 1.5}})", "\"test_ads\": fill_rate"},
        {R"({"test_ads": {"latency_s": -1}})", "\"test_ads\": latency_s"},
        {R"({"test_ads": {"fail_kinds": ["SECRET-7f3a"]}})", "\"test_ads\": fail_kinds"},
        {R"({"test_ads": {"fill": 1}})", "\"test_ads\": fill: unknown key"},
        {R"({"test_ads": []})", "\"test_ads\""},
        {R"({"window_tile_workers": 9})", "\"window_tile_workers\": expected a whole number"},
        {R"({"window_tile_workers": -1})", "\"window_tile_workers\""},
        {R"({"window_tile_workers": 1.5})", "\"window_tile_workers\""},
        {R"(["tile_source"])", "expected one JSON object"},
        {"{\"banner_ad_unit_id\": \"SECRET-7f3a\n", "not valid JSON (line 2, column 1)"},
        {R"({"test_ads": {"latency_s": 1e999}})", "not valid JSON (a number out of range)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Emptied for each case so that the log check at the end of the loop sees only what this
        // load wrote.
        engine::Log::clear_recent();
        auto settings = load({write(temp_ / "bad.json", c.json), {}});
        ASSERT_FALSE(settings.ok());
        EXPECT_NE(settings.error().find(c.names), std::string::npos) << settings.error();
        EXPECT_NE(settings.error().find("bad.json"), std::string::npos) << settings.error();
        // This counts for the rows that carry the marker text; the others pass it trivially.
        EXPECT_EQ(settings.error().find(secret), std::string::npos) << settings.error();
        EXPECT_FALSE(engine::Log::contains(secret));
    }
}

TEST_F(SettingsTest, BadFlagsAndAMissingChosenFileAreErrorsToo) {
    struct Case {
        SettingsSources sources;
        std::string names;
    };
    // Where the file is nullopt, the default lookup finds nothing, as this test writes no settings
    // file, so the error can come only from the flag. A chosen file that is absent is an error,
    // unlike an absent default one, and the last row picks a folder, which exists but cannot be
    // read as a file.
    const Case cases[] = {
        {{std::nullopt, {{"tiles", "x"}}}, "the command line: \"tiles\": unknown key"},
        {{std::nullopt, {{"test_ads", "fill_rate=1"}}}, "\"test_ads\": not valid JSON"},
        {{std::nullopt, {{"store_links", "[]"}}}, "\"store_links\": expected an array"},
        {{std::nullopt, {{"video_ads_game_id", kSecret}}}, "\"video_ads_game_id\""},
        {{temp_ / "absent.json", {}}, "absent.json"},
        {{temp_.path(), {}}, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        auto settings = load(c.sources);
        ASSERT_FALSE(settings.ok());
        EXPECT_NE(settings.error().find(c.names), std::string::npos) << settings.error();
        EXPECT_EQ(settings.error().find(kSecret), std::string::npos) << settings.error();
    }
}

}  // namespace
