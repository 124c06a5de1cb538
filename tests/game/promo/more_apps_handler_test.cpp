// The more-apps page against a real server on 127.0.0.1: the first download and its caches, the
// daily check, newer and not-newer versions, servers that fail in every way, and names that
// must not become paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "game/promo/item_view.h"
#include "game/promo/more_apps_handler.h"
#include "game/promo/more_apps_scroll_controller.h"
#include "game/promo/promo_ui.h"
#include "game/state/preference_keys.h"
#include "promo_world.h"

namespace {

using promo_test::App;
using promo_test::read_file;

// Plays starts of the app against a local web server and checks what the page leaves behind: the
// cached descriptor, the icon files, the stamped day, the list and the request count. A test fills
// the served folder first, then start_page sets the address, builds the promo UI and steps frames
// until the downloads are quiet. restart_at stands for the next start: it swaps the World but
// keeps the data folder, the preferences and the server, so caches and request count carry over.
// It has to come before the next start_page, which builds in the current World.
const std::vector<App>& kThree = promo_test::kThreeApps;
// 31 + 29 + 7 = 67, as 2024 is a leap year; the same date in a common year would be 66.
constexpr int kMarch7 = 67;  // day of the year of the state world's date

class MoreApps : public promo_test::PromoWorld {
  protected:
    // The map scene's page, with the descriptor address `file` on the server.
    game::MoreAppsHandler& start_page(const std::string& url) {
        // Set on every start and before the UI is built, because restart_at makes a new World
        // whose config gets only the data folder and the image address from install.
        config().more_apps_descriptor_url = url;
        config().cross_promo_descriptor_url = "";
        game::build_promo_ui(world());
        settle();
        return *game::MoreAppsHandler::Instance(world());
    }
    game::MoreAppsHandler& start_page() { return start_page(server.base() + "more.json"); }
    game::MoreAppsScrollController& list() {
        return *world().find_object_of_type<game::MoreAppsScrollController>(true);
    }
    bool button_shown() {
        auto* button = world().find("MoreAppsButton");
        return button && button->active_self();
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        // The search can still return views whose object is already destroyed, so those are left
        // out of the titles.
        for (auto* view : world().find_objects_of_type<game::ItemView>(true))
            if (!view->object().destroyed()) out.push_back(view->appName->text);
        return out;
    }
    std::filesystem::path cached(const std::string& name) { return data / name; }
    std::filesystem::path icon_file(const std::string& name) {
        return data / "more_apps_icons" / name;
    }
    // The fallback of -1 is no day of the year, so it tells "no stamp written" from a real day.
    int stamp() { return prefs().GetInt(game::prefs_keys::kUpdateAdsMoreTime, -1); }
};

TEST_F(MoreApps, FirstStartKeepsTheDescriptorTheDayAndThreeIconsAndListsThem) {
    const std::string text = publish("more.json", 1, kThree);
    start_page();
    EXPECT_EQ(read_file(cached("adsMore.json")), text) << "the text as downloaded";
    EXPECT_EQ(stamp(), kMarch7);
    for (const App& app : kThree) {
        const std::string icon = read_file(icon_file(app.icon + ".png"));
        ASSERT_GE(icon.size(), 2u) << app.icon;
        // The server hands out PNG bytes and the file is named .png, so the JPEG marker FF D8
        // shows the picture was encoded again before it was stored.
        EXPECT_EQ(icon.substr(0, 2), "\xFF\xD8") << "kept as JPEG whatever the name says";
    }
    EXPECT_EQ(list().ItemCount(), 3);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Raptor Run", "Ptero Skies", "Trike Farm"}));
    EXPECT_TRUE(button_shown());
    // One request for the descriptor and one for each of the three icons.
    EXPECT_EQ(server.requests(), 4);

    auto views = world().find_objects_of_type<game::ItemView>(true);
    ASSERT_EQ(views.size(), 3u);
    game::MoreAppsHandler::Instance(world())->ShowMoreApp();
    ASSERT_TRUE(world().find("MoreAppsPanel"));
    views[1]->btn->click();
    EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=com.maker.ptero"});
    EXPECT_EQ(game::MoreAppsHandler::Instance(world())->link,
              "market://details?id=com.maker.ptero");
}

TEST_F(MoreApps, NextStartTheSameDayListsTheCacheWithoutAsking) {
    publish("more.json", 1, kThree);
    start_page();
    const int asked = server.requests();
    // Still day 67, equal to the stamp, so no check is due and the request count must not move.
    restart_at(state_test::local_date(2024, 3, 7, 20));
    start_page();
    EXPECT_EQ(server.requests(), asked);
    EXPECT_EQ(list().ItemCount(), 3);
    EXPECT_TRUE(button_shown());
}

TEST_F(MoreApps, ANewerVersionReplacesEveryIconAndDropsTheIndexFilesOfGonePlaces) {
    publish("more.json", 1, kThree);
    start_page();
    // Put there by hand, one for each place in the old list; the next descriptor has a single app,
    // so place 0 still exists while 1 and 2 are gone.
    for (int i = 0; i < 3; ++i)
        std::ofstream(icon_file("MoreAppIcon_" + std::to_string(i) + ".png")) << "old";
    // Shade 40 instead of the default 200 gives raptor a different picture under the same name, so
    // a fresh download can be told from the kept file.
    const std::string newer = publish("more.json", 2, {kThree[0]}, 40);
    const std::string old_icon = read_file(icon_file("raptor.png"));

    restart_at(state_test::local_date(2024, 3, 8));
    start_page();
    EXPECT_EQ(read_file(cached("adsMore.json")), newer);
    EXPECT_EQ(stamp(), kMarch7 + 1);
    EXPECT_NE(read_file(icon_file("raptor.png")), old_icon) << "downloaded again";
    EXPECT_TRUE(std::filesystem::exists(icon_file("MoreAppIcon_0.png")));
    EXPECT_FALSE(std::filesystem::exists(icon_file("MoreAppIcon_1.png")));
    EXPECT_FALSE(std::filesystem::exists(icon_file("MoreAppIcon_2.png")));
    EXPECT_EQ(titles(), std::vector<std::string>{"Raptor Run"});
}

TEST_F(MoreApps, AVersionThatIsNotNewerChangesNothingAndIsCheckedAgainNextRun) {
    const std::string text = publish("more.json", 3, kThree);
    start_page();
    const std::string icon = read_file(icon_file("ptero.png"));
    // The same version 3 but with one app and another shade: had the page taken it, the text, the
    // ptero icon and the item count would each differ below.
    publish("more.json", 3, {kThree[1]}, 10);
    restart_at(state_test::local_date(2024, 3, 9));
    const int asked = server.requests();
    start_page();
    EXPECT_EQ(server.requests(), asked + 1) << "the descriptor only";
    EXPECT_EQ(read_file(cached("adsMore.json")), text);
    EXPECT_EQ(read_file(icon_file("ptero.png")), icon);
    // The stamp stays at 67 although this run is on day 69, which leaves the check due again at
    // the next start.
    EXPECT_EQ(stamp(), kMarch7);
    EXPECT_EQ(list().ItemCount(), 3);
}

TEST_F(MoreApps, ServersThatFailLeaveTheCachesAsTheyWere) {
    const std::string text = publish("more.json", 1, kThree);
    // The outer brace is never closed, so parsing fails even though version 9 would count as newer
    // than the cached 1.
    serve("garbage.json", "{\"Version\": 9, \"games\": [{\"name\": 1}]");
    start_page();
    const std::string icon = read_file(icon_file("trike.png"));
    struct Case {
        std::string url;
        std::string says;
    };
    // The last two cases meet the limits set in PromoWorld: 700 ms for a whole request and 1 << 20
    // = 1048576 bytes for an answer.
    const std::vector<Case> cases = {
        {server.base() + "garbage.json", "MoreAppsPage: Json parse error"},
        {server.base() + "missing.json", "MoreAppsPage: the web request failed: HTTP status 404"},
        {server.base("hang") + "more.json", "MoreAppsPage: the web request failed: timed out"},
        {server.base("big") + "more.json", "larger than 1048576 bytes"},
    };
    int day = 8;
    for (const Case& c : cases) {
        // Each case runs on a later day, 8 to 11 March, because a start on the stamped day would
        // not ask the server. The restart also clears the recent log, so the message found belongs
        // to this case.
        restart_at(state_test::local_date(2024, 3, day++));
        start_page(c.url);
        EXPECT_TRUE(engine::Log::contains(c.says)) << c.url;
        EXPECT_EQ(read_file(cached("adsMore.json")), text) << c.url;
        EXPECT_EQ(read_file(icon_file("trike.png")), icon) << c.url;
        EXPECT_EQ(stamp(), kMarch7) << c.url;
        EXPECT_EQ(list().ItemCount(), 3) << "the cached list stays" << c.url;
    }
}

TEST_F(MoreApps, AFailedFirstDownloadWritesNothingAndLeavesTheButtonHidden) {
    start_page(server.base() + "missing.json");
    EXPECT_FALSE(std::filesystem::exists(cached("adsMore.json")));
    EXPECT_EQ(stamp(), -1);
    EXPECT_FALSE(button_shown());
}

TEST_F(MoreApps, OnlyPlainIconNamesBecomeFilesAndAMissingIconLeavesOnlyItsAppOut) {
    const std::string too_long(250, 'a');
    publish("more.json", 1,
            {{"Up", "a.up", "../escape"},
             {"Slash", "a.slash", "sub/icon"},
             {"Back", "a.back", "back\\slash"},
             {"Empty", "a.empty", ""},
             {"Dot", "a.dot", ".."},
             {"Control", "a.ctl", "bell\x07"},
             {"Long", "a.long", too_long},
             {"Fine", "a.fine", "fine"},
             {"Gone", "a.gone", "gone"}});
    // publish has written pictures for these two, as it does for names without a slash or two
    // dots; taking them away makes their downloads fail. The backslash and control character names
    // keep theirs, so a missing picture is not what leaves them out.
    std::filesystem::remove(served / "gone");
    std::filesystem::remove(served / too_long);
    start_page();
    EXPECT_EQ(titles(), std::vector<std::string>{"Fine"});
    EXPECT_TRUE(engine::Log::contains("MoreAppsPage: Failded to load image"));
    // This looks beside the data folder; the full listing below covers everything inside it.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape.png"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
        files.push_back(std::filesystem::relative(entry.path(), data.path()).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"adsMore.json", "more_apps_icons",
                                               "more_apps_icons/fine.png"}));
}

TEST_F(MoreApps, AStampLaterInTheYearHoldsTheCheckBack) {
    publish("more.json", 1, kThree);
    start_page();
    publish("more.json", 2, kThree);
    // 20 March is day 80, less than 360, so no check is made although version 2 is waiting: the
    // day number is compared without a year. The value reaches the next run because restart_at
    // passes on the same preferences.
    prefs().SetInt(game::prefs_keys::kUpdateAdsMoreTime, 360);  // set in late December
    restart_at(state_test::local_date(2024, 3, 20));
    const int asked = server.requests();
    start_page();
    EXPECT_EQ(server.requests(), asked);
}

}  // namespace
