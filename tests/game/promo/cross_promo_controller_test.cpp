// The cross-promotion card against a real server on 127.0.0.1: the first showing on a fresh
// install, the 12-hour rule across starts, the turn of the apps, and descriptors that never show.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/promo/cross_promo_controller.h"
#include "game/promo/promo_ui.h"
#include "game/state/player_prefs_key.h"
#include "game/state/preference_keys.h"
#include "promo_world.h"

namespace {

using promo_test::App;
namespace keys = game::prefs_keys;

// Takes the card through whole runs of the game. A test publishes a descriptor, starts a run,
// shows the card, and then reads the preferences, the picture folder and the links opened. The
// turn, the time of the last showing and the pictures carry over to the next run, which begins
// with restart_at and a new date. A controller belongs to one run, so after a restart the test
// uses the one that start_run returns.
const std::vector<App> kThree = {
    {"Raptor Run", "com.maker.raptor", "raptor.jpg"},
    {"Ptero Skies", "com.maker.ptero", "ptero.jpg"},
    {"Trike Farm", "com.maker.trike", "trike.jpg"},
};

class CrossPromo : public promo_test::PromoWorld {
  protected:
    // The descriptor and the preferences a test needs must be in place before this call, since
    // building the page starts the loading and settling waits for it. The addresses are set first
    // for the same reason.
    game::CrossPromoController& start_run() {
        config().more_apps_descriptor_url = "";
        config().cross_promo_descriptor_url = server.base() + "full.json";
        game::build_promo_ui(world());
        settle();
        return *game::CrossPromoController::Instance(world());
    }
    // A window that does not exist counts as not shown, so a false result does not prove that the
    // page was built.
    bool window_shown() {
        auto* window = world().find("PromoWindow");
        return window && window->active_self();
    }
    // A frame is run after hiding, so the next check sees the state the game has settled into.
    void close_window(game::CrossPromoController& promo) {
        promo.HidePromoWindow();
        world().step(1.0f / 60);
    }
};

TEST_F(CrossPromo, AFreshInstallShowsAppZeroOnceAndTheNextStartsFollowTheTwelveHourRule) {
    publish("full.json", 1, kThree);
    auto& promo = start_run();
    ASSERT_TRUE(promo.CrossPromoLoaded());
    EXPECT_TRUE(std::filesystem::exists(data / "promo_pictures" / "raptor.jpg"))
        << "named by icon, no extension";
    EXPECT_TRUE(std::filesystem::exists(data / "adsFull.json"));
    EXPECT_TRUE(world().find("PromoButton")) << "shown once the picture is ready";

    promo.ShowPromoWindow();
    EXPECT_TRUE(window_shown());
    EXPECT_TRUE(promo.PromoImage->pixels) << "the picture is on the card";
    // The turn moves on at the showing, from 0 to 1, so the next run promotes the next app.
    EXPECT_EQ(prefs().GetInt(keys::kAdsFullIndex), 1);
    EXPECT_EQ(prefs().GetInt(keys::kFirstShowCross), 1);
    EXPECT_EQ(prefs().GetString(keys::kAdsLastShowed),
              std::to_string(game::local_time_ticks(world())));
    EXPECT_TRUE(game::PlayerPrefsKey::of(world()).IsShowNetMore);
    EXPECT_FALSE(promo.CrossPromoLoaded()) << "once per run";
    // The stored turn is already 1 here, yet both buttons open app 0: the card keeps to the app it
    // shows.
    promo.PlayBtn->click();
    promo.OkBtn->click();
    EXPECT_EQ(opened(), (std::vector<std::string>{"market://details?id=com.maker.raptor",
                                                  "market://details?id=com.maker.raptor"}));
    close_window(promo);
    // The card stays away for the rest of the run, even when it is asked for directly.
    promo.ShowPromoWindow();
    EXPECT_FALSE(window_shown());

    // Three hours later nothing is even loaded.
    const int asked = server.requests();
    restart_at(state_test::local_date(2024, 3, 7, 15));
    auto& later = start_run();
    EXPECT_TRUE(engine::Log::contains("----------------No show time---------------"));
    EXPECT_FALSE(later.CrossPromoLoaded());
    later.ShowPromoWindow();
    EXPECT_FALSE(window_shown());
    // The number of requests has not moved, so the time rule is applied before the descriptor is
    // fetched, not merely before the card is shown.
    EXPECT_EQ(server.requests(), asked);

    // Thirteen hours after the showing: app 1, from the server, then on the card.
    restart_at(state_test::local_date(2024, 3, 8, 1));
    auto& next = start_run();
    ASSERT_TRUE(next.CrossPromoLoaded());
    next.ShowPromoWindow();
    EXPECT_TRUE(window_shown());
    next.PlayBtn->click();
    EXPECT_EQ(opened().back(), "market://details?id=com.maker.ptero");
    EXPECT_EQ(prefs().GetInt(keys::kAdsFullIndex), 2);
}

TEST_F(CrossPromo, ASingleAppDescriptorNeverShows) {
    publish("full.json", 1, {kThree[0]});
    auto& promo = start_run();
    // The logged text means "all installed". One app alone counts as nothing left to promote.
    EXPECT_TRUE(engine::Log::contains("全部安装"));
    EXPECT_FALSE(promo.CrossPromoLoaded());
    EXPECT_FALSE(std::filesystem::exists(data / "promo_pictures" / "raptor.jpg"))
        << "no picture is loaded";
    promo.ShowPromoWindow();
    EXPECT_FALSE(window_shown());
    // The first-showing mark is set by a showing and not by a start, so it stays 0 here.
    EXPECT_EQ(prefs().GetInt(keys::kFirstShowCross), 0);
}

TEST_F(CrossPromo, AStoredTurnPastTheEndPromotesAppZeroAndStartsOver) {
    publish("full.json", 1, kThree);
    // There are three apps, so the valid turns are 0 to 2. The value is stored before the start,
    // because the start chooses the picture to load.
    prefs().SetInt(keys::kAdsFullIndex, 5);
    auto& promo = start_run();
    promo.ShowPromoWindow();
    ASSERT_TRUE(window_shown());
    promo.PlayBtn->click();
    EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=com.maker.raptor"});
    // The turn ends at 0 and not at 1, unlike a showing that began with a stored 0, so app 0 comes
    // up again next time.
    EXPECT_EQ(prefs().GetInt(keys::kAdsFullIndex), 0);
}

TEST_F(CrossPromo, ANewerDescriptorDeletesThePicturesOfTheOldOne) {
    publish("full.json", 1, kThree);
    auto& first = start_run();
    first.ShowPromoWindow();
    // The first run loaded the picture of its own turn, raptor. This file is added by hand so that
    // the clean-up has a picture to remove that the run did not fetch itself.
    std::ofstream(data / "promo_pictures" / "ptero.jpg") << "stale";
    // Each pass counts one app gone through: the second pass of a run needs three apps.
    publish("full.json", 2,
            {{"Stego", "com.maker.stego", "stego.jpg"}, kThree[2], {"Bronto", "b.b", "b.jpg"}});
    // 25 hours after the first showing, well past the 12-hour rule, which would otherwise stop the
    // load and with it the clean-up.
    restart_at(state_test::local_date(2024, 3, 8, 13));
    auto& next = start_run();
    EXPECT_FALSE(std::filesystem::exists(data / "promo_pictures" / "raptor.jpg"));
    EXPECT_FALSE(std::filesystem::exists(data / "promo_pictures" / "ptero.jpg"));
    EXPECT_TRUE(std::filesystem::exists(data / "promo_pictures" / "trike.jpg"))
        << "the turn (1) is now trike";
    // 68 equals 31 + 29 + 8, the day of the year of 8 March 2024, the date of this start.
    EXPECT_EQ(prefs().GetInt(keys::kUpdateAdsFullTime), 68);
    EXPECT_TRUE(next.CrossPromoLoaded());
}

TEST_F(CrossPromo, AFailedDownloadWritesNothingAndShowsNothing) {
    // The download itself succeeds and only the reading fails, so the text is checked before it is
    // written to the cache.
    serve("full.json", "not json");
    auto& promo = start_run();
    EXPECT_FALSE(std::filesystem::exists(data / "adsFull.json"));
    promo.ShowPromoWindow();
    EXPECT_FALSE(window_shown());
}

// The time rule counts from the stored showing on the wall clock: moved back by days it answers
// no until 12 hours past the showing come round again, moved forward it answers yes; a stored
// moment that is no count of ticks counts as never shown.
TEST_F(CrossPromo, TheTwelveHourRuleFollowsAWallClockMovedByDays) {
    publish("full.json", 1, kThree);
    auto& promo = start_run();
    promo.ShowPromoWindow();
    ASSERT_TRUE(window_shown());
    // The cast is to a reference, so it throws if the world runs on another kind of clock.
    auto& clock = dynamic_cast<engine::ManualClock&>(world().clock());
    // A copy, so each offset in the loop counts from the showing and not from the previous case.
    const auto shown_at = clock.now_utc();
    struct Case {
        std::chrono::hours from_showing;
        bool may_show;
    };
    // The time passed since the showing is -72, 11, 13 and 72 hours; only the last two reach 12.
    for (const Case c : {Case{std::chrono::hours(-72), false}, Case{std::chrono::hours(11), false},
                         Case{std::chrono::hours(13), true}, Case{std::chrono::hours(72), true}}) {
        clock.set_utc(shown_at + c.from_showing);
        EXPECT_EQ(promo.CanShowAds(12), c.may_show) << c.from_showing.count() << " h";
    }
    // The first value is the smallest 64-bit number, which would overflow if subtracted from the
    // present time; the last is too large for 64 bits.
    for (const char* stored : {"-9223372036854775808", "-1", "soon", "99999999999999999999"}) {
        prefs().SetString(keys::kAdsLastShowed, stored);
        EXPECT_TRUE(promo.CanShowAds(12)) << stored;
    }

    // The next start three days before the showing loads nothing.
    clock.set_utc(shown_at);
    prefs().SetString(keys::kAdsLastShowed, std::to_string(game::local_time_ticks(world())));
    const int asked = server.requests();
    restart_at(state_test::local_date(2024, 3, 4, 12));
    EXPECT_FALSE(start_run().CrossPromoLoaded());
    EXPECT_TRUE(engine::Log::contains("----------------No show time---------------"));
    EXPECT_EQ(server.requests(), asked);
}

}  // namespace
