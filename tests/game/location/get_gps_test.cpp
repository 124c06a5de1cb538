// The GPS diagnostic panel: its start routine's outcomes, refreshes and the texts it shows.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/location/get_gps.h"
#include "location_world.h"

namespace location_test {
namespace {

// Runs the GPS diagnostic panel against the test's polled location service and reads what it
// writes to its labels. The constructor wires up the labels before the first frame and turns off
// the feed's own use of the service, so that only the panel and the test act on it. GpsStart takes
// the start routine through its four outcomes; the last test covers refreshing and stopping.
class GpsPanelWorld : public LocationWorld {
  protected:
    GpsPanelWorld() {
        auto& o = world.create_object("GetGPS");
        panel_ = &o.add_component<game::GetGPS>();
        for (auto* ref : {&panel_->GPSINFO, &panel_->FLASH_NUM, &panel_->X, &panel_->Y,
                          &panel_->Time, &panel_->States})
            *ref = &world.create_object("Label", &o).add_component<engine::Text>();
        feed->useLocationServices = false;  // the panel drives the service alone
        world.step(kFrame);
    }
    game::GetGPS* panel_ = nullptr;
};

enum class Setup { Disabled, NeverReady, Failed, Fix };

class GpsStart : public GpsPanelWorld,
                 public ::testing::WithParamInterface<std::pair<Setup, const char*>> {};

TEST_P(GpsStart, StartingTheServiceEndsInOneOfItsMessages) {
    const auto [setup, message] = GetParam();
    // The user's switch has to be off before the start. A failure or a fix is set after it, as
    // something that happens to a service already starting.
    if (setup == Setup::Disabled) polled->set_enabled_by_user(false);
    panel_->ReadyStartGPS();
    if (setup == Setup::Failed) polled->set_status(platform::LocationServiceStatus::Failed);
    if (setup == Setup::Fix) polled->set_fix(37.7699, -122.4469);
    // The never-ready case is looked at after 19.5 and 20.5 seconds, on either side of a 20 second
    // time-out. The others need only 1.6 seconds in all.
    run(setup == Setup::NeverReady ? 19.5 : 1.5);
    if (setup == Setup::NeverReady) {
        EXPECT_EQ(panel_->gps_info, "");
    }
    run(setup == Setup::NeverReady ? 1 : 0.1);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the message and lets anything follow it.
    EXPECT_EQ(panel_->gps_info.rfind(message, 0), 0u) << panel_->gps_info;
    EXPECT_EQ(panel_->GPSINFO->text, panel_->gps_info);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, GpsStart,
    ::testing::Values(std::pair{Setup::Disabled,
                                "isEnabledByUser value is:False Please turn on the GPS"},
                      std::pair{Setup::NeverReady, "Init GPS service time out"},
                      std::pair{Setup::Failed, "Unable to determine device location"},
                      std::pair{Setup::Fix, "N:37.7699 E:-122.4469 Time:1709830800"}));

TEST_F(GpsPanelWorld, ShowsTheLastFixAndCountsRefreshes) {
    // The test starts the service itself, so the panel's start routine and its messages play no
    // part here.
    polled->start(0.5f, 0.5f);
    polled->set_fix(37.7699, -122.4469);
    panel_->RefeshGPS();
    world.step(kFrame);
    EXPECT_EQ(panel_->FLASH_NUM->text, "2");
    EXPECT_EQ(panel_->X->text, "37.7699");
    EXPECT_EQ(panel_->Y->text, "-122.4469");
    // The stamp 1709830800 is 17:00 UTC, so an hour ahead reads 6 PM; the month comes before the
    // day.
    EXPECT_EQ(panel_->Time->text, "3/7/2024 6:00:00 PM");  // local time, one hour ahead of UTC
    EXPECT_EQ(panel_->States->text, "Running");
    panel_->StopGPS();
    world.step(kFrame);
    EXPECT_EQ(panel_->States->text, "Stopped");
}

}  // namespace
}  // namespace location_test
