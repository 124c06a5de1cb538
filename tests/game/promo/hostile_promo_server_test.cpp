// Both promotion pages against a hostile server on 127.0.0.1: broken and oversized descriptors,
// names that try to leave the picture folders or hit the game's own files, ten thousand apps and
// pictures of 100 MB. Each case ends as a logged failure (or a capped success) within the
// requests' time-out; nothing is written outside the data folder and its picture folders, the
// player's store is untouched, and a cache is only ever replaced whole by a newer descriptor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "game/promo/cross_promo_controller.h"
#include "game/promo/more_apps_handler.h"
#include "game/promo/more_apps_scroll_controller.h"
#include "game/promo/promo_ui.h"
#include "game/state/preference_keys.h"
#include "promo_world.h"

namespace {

using promo_test::App;
using promo_test::read_file;
namespace fs = std::filesystem;

// Runs both promotion pages over one data folder, first with good files and then through a table
// of bad ones. Each case changes what the server holds, restarts the game on a later day, builds
// both pages and compares the folder with its earlier state. The cases share the folder and the
// preferences, so their order matters: the ones that must keep the cache come first, while it
// still holds version 1, and each later one publishes a higher version than the last.
const std::vector<App>& kThree = promo_test::kThreeApps;
// Plain text and no database: the cases only compare the file's bytes, so a change of any kind
// shows.
const std::string kStore = "the player's store";

class HostilePromo : public promo_test::PromoWorld {
  protected:
    // The two kinds choose how the server delivers descriptors and pictures, separately, so a case
    // can break one and leave the other whole. The addresses are set before the page is built,
    // since building starts the requests.
    void start(const std::string& descriptor_kind, const std::string& image_kind) {
        config().more_apps_descriptor_url = server.base(descriptor_kind) + "more.json";
        config().cross_promo_descriptor_url = server.base(descriptor_kind) + "full.json";
        config().image_base_url = server.base(image_kind);
        game::build_promo_ui(world());
        settle();
    }
    int listed() {
        return world().find_object_of_type<game::MoreAppsScrollController>(true)->ItemCount();
    }
    // Both descriptors as the server publishes them, with pictures for the plain names.
    void publish_both(int version, const std::vector<App>& apps) {
        // Both pages get the same version and list under their own file names, so one comparison
        // with the served file fits each cache.
        publish("more.json", version, apps);
        publish("full.json", version, apps);
    }
    // The data folder's top level: the store, the two descriptors and the picture folders only.
    std::set<std::string> top_level() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(data.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(HostilePromo, EveryCaseEndsLoggedInsideTheDataFolderWithTheCachesWhole) {
    std::ofstream(data / "preferences.sqlite3") << kStore;
    publish_both(1, kThree);
    start("files", "files");
    ASSERT_EQ(listed(), 3);
    // The list page adds ".png" to the icon's name. The bytes are kept for the case in which a
    // later download of this icon fails.
    const std::string raptor_icon = read_file(data / "more_apps_icons" / "raptor.png");
    // With an empty text, the later comparison could pass without there ever having been an icon.
    ASSERT_FALSE(raptor_icon.empty());

    // The process id keeps runs side by side, or files left in the temporary folder, from being
    // taken for an escape of this run.
    const std::string escape = "dinoroam-escape-" + std::to_string(getpid());
    std::vector<App> many;
    // The first hundred apps have an icon name each and the rest share "x", so a file named x.png
    // would give away that the list was read past the limit.
    for (int i = 0; i < 10000; ++i)
        many.push_back({"App " + std::to_string(i), "p.q" + std::to_string(i),
                        i < game::kMaxDescriptorApps ? "many" + std::to_string(i) : "x"});
    // Kept means that both cache files equal their state before the case; Replaced means that they
    // equal the files served.
    enum class Cache { Kept, Replaced };
    struct Case {
        const char* what;
        // Called before the restart, while `check` is called after the pages have settled.
        std::function<void()> serve;
        const char* descriptor_kind;
        const char* image_kind;
        std::vector<std::string> says;
        Cache cache;
        std::function<void()> check;
    };
    const auto nothing = [] {};
    // Starts above both the cached 1 and the 9 of the failing cases. The lambdas hold it by
    // reference and raise it when a case is served, not when the table is built, so the versions
    // follow the order of the cases.
    int version = 10;
    const std::vector<Case> cases = {
        {"garbage JSON",
         [&] {
             // The list is never closed. Version 9 is newer than the cached 1, so the broken text
             // is what keeps the cache in place.
             serve("more.json", "{\"Version\": 9, \"games\": [{\"name\": 1}");
             serve("full.json", "\x89PNG garbage");
         },
         "files",
         "files",
         {"MoreAppsPage: Json parse error", "CrossPromo: Json parse error"},
         Cache::Kept,
         nothing},
        {"a body cut off half-way",
         [&] { publish_both(9, kThree); },
         "truncated",
         "files",
         {"MoreAppsPage: the web request failed: Transferred a partial file"},
         Cache::Kept,
         nothing},
        {"a version no int holds",
         [&] {
             serve("more.json", R"({"Version": 4294967297, "games": []})");
             serve("full.json", R"({"Version": 1e300, "games": []})");
         },
         "files",
         "files",
         {"MoreAppsPage: Json parse error", "CrossPromo: Json parse error"},
         Cache::Kept,
         nothing},
        {"names that leave the folder or name the game's own files",
         [&] {
             // From a picture folder, "../../" leads to the parent of the data folder. The control
             // characters would ring and clear a terminal if a log printed them raw. These three
             // names are refused; the next three are plain file names that matter only outside the
             // picture folders.
             publish_both(version++, {{"Up", "a.up", "../../" + escape},
                                      {"Absolute", "a.abs", "/tmp/" + escape},
                                      {"Control", "a.ctl", "bell\x07\x1b[2J"},
                                      {"Descriptor", "a.desc", "adsMore.json"},
                                      {"Store", "a.store", "preferences.sqlite3"},
                                      {"Card", "a.card", "adsFull.json"},
                                      {"Fine", "a.fine", "fine"}});
             // Counted in the list as published: Up 0, Absolute 1, Control 2, Descriptor 3, Store
             // 4.
             prefs().SetInt(game::prefs_keys::kAdsFullIndex, 4);  // the card promotes "Store"
         },
         "files",
         "files",
         {"is no plain file name: the app is left out"},
         Cache::Replaced,
         [&] {
             EXPECT_EQ(listed(), 4) << "Descriptor, Store, Card and Fine";
             EXPECT_TRUE(game::CrossPromoController::Instance(world())->CrossPromoLoaded());
             // The card's picture has the same name as the player's store but lies in the picture
             // folder. The comparison after each case shows that the store itself has not changed.
             EXPECT_TRUE(fs::exists(data / "promo_pictures" / "preferences.sqlite3"));
         }},
        {"ten thousand apps",
         [&] {
             nlohmann::json games = nlohmann::json::array();
             for (const App& app : many)
                 games.push_back({{"name", app.name}, {"pkg", app.pkg}, {"icon", app.icon}});
             // Some 470 KB of text, below the byte limit, so the limit on the count is the one
             // that is tested.
             const std::string text =
                 nlohmann::json{{"Version", version++}, {"games", games}}.dump();
             serve("more.json", text);
             serve("full.json", text);
             // Only the icons of the first hundred are put on the server; "x" has no file there.
             for (int i = 0; i < game::kMaxDescriptorApps; ++i)
                 serve("many" + std::to_string(i), picture(90));
         },
         "files",
         "files",
         {"MoreAppsPage: the descriptor lists 10000 apps: only the first 100 are read",
          "CrossPromo: the descriptor lists 10000 apps: only the first 100 are read"},
         Cache::Replaced,
         [&] {
             EXPECT_EQ(listed(), game::kMaxDescriptorApps);
             EXPECT_FALSE(fs::exists(data / "more_apps_icons" / "x.png")) << "past the first 100";
         }},
        {"a picture of 100 MB with its length",
         [&] { publish_both(version++, kThree); },
         "files",
         "huge",
         {"larger than 1048576 bytes", "MoreAppsPage: Failded to load image"},
         Cache::Replaced,
         [&] {
             // The descriptor is replaced in this case although its pictures fail, so the old icon
             // must outlast a change of version.
             EXPECT_EQ(read_file(data / "more_apps_icons" / "raptor.png"), raptor_icon)
                 << "the failed download leaves the cached icon";
             auto& promo = *game::CrossPromoController::Instance(world());
             promo.ShowPromoWindow();
             EXPECT_FALSE(promo.PromoWindow->active_self()) << "no picture, no card";
         }},
        {"a picture of 100 MB without a length",
         [&] { publish_both(version++, kThree); },
         "files",
         "endless",
         {"larger than 1048576 bytes"},
         Cache::Replaced,
         nothing},
        {"cached descriptors that cannot be read",
         [&] {
             // The cached version cannot be read here, so there is nothing to compare the server's
             // version with. Each stream is closed at the end of its statement, so the text is on
             // disk before the restart.
             std::ofstream(data / "adsMore.json") << "{\"Version\": ";
             std::ofstream(data / "adsFull.json") << "garbage";
             publish_both(version++, kThree);
         },
         "files",
         "files",
         {"MoreAppsPage: the cached descriptor cannot be read: it is downloaded again",
          "CrossPromo: the cached descriptor cannot be read: it is downloaded again"},
         Cache::Replaced,
         [&] { EXPECT_EQ(listed(), 3); }},
    };

    // The eight cases start on 8 to 15 March, a day apart, so the 12-hour rule does not hold the
    // card back.
    int day = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before `serve`, because the last case overwrites the caches there.
        const std::string more_before = read_file(data / "adsMore.json");
        const std::string full_before = read_file(data / "adsFull.json");
        c.serve();
        // Both counters run on through all cases, so only the difference from here belongs to this
        // one.
        const int asked = server.requests();
        const long long streamed = server.streamed();
        restart_at(state_test::local_date(2024, 3, day++));
        start(c.descriptor_kind, c.image_kind);
        for (const std::string& line : c.says) EXPECT_TRUE(engine::Log::contains(line)) << line;
        // Two descriptors, a hundred icons for the list and one picture for the card: 103 requests
        // at most.
        EXPECT_LE(server.requests() - asked, 2 + game::kMaxDescriptorApps + 1);
        // Four pictures of 100 MB at most, each stopped at the cap (what the sockets held
        // besides), so all of them together send less than one whole.
        EXPECT_LT(server.streamed() - streamed, 100ll << 20) << "refused as it comes";
        if (c.cache == Cache::Kept) {
            EXPECT_EQ(read_file(data / "adsMore.json"), more_before);
            EXPECT_EQ(read_file(data / "adsFull.json"), full_before);
        } else {
            // Compared as whole files, so a cache written in part, or written anew from the parsed
            // values, would not pass.
            EXPECT_EQ(read_file(data / "adsMore.json"), read_file(served / "more.json"));
            EXPECT_EQ(read_file(data / "adsFull.json"), read_file(served / "full.json"));
        }
        c.check();
        // Done after `check`, which may show the card, so what that does to the folder is covered
        // too.
        EXPECT_EQ(read_file(data / "preferences.sqlite3"), kStore);
        // The sets must be equal, so a temporary file left behind fails the case just as a missing
        // cache does.
        EXPECT_EQ(top_level(),
                  (std::set<std::string>{"adsFull.json", "adsMore.json", "more_apps_icons",
                                         "preferences.sqlite3", "promo_pictures"}));
        // These are the places that "../../" and "/tmp/" point to, each also with the ".png" that
        // the list page adds.
        for (const fs::path& outside :
             {data.path().parent_path() / escape, data.path().parent_path() / (escape + ".png"),
              fs::path("/tmp") / escape, fs::path("/tmp") / (escape + ".png")})
            EXPECT_FALSE(fs::exists(outside)) << outside;
        world().run_for(1);  // the game plays on
    }
}

}  // namespace
