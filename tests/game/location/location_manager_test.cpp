// The location feed: the no-fix fallback and its panel, accuracy, repeats, re-centring, the
// native source taking over, offline and broken fixes, magic boots and keyboard walking.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/location/on_screen_joystick.h"
#include "location_world.h"
#include "map/demo_places.h"
#include "platform/location/location_fix.h"

namespace location_test {
namespace {

using platform::LocationServiceStatus;

// Drives the location feed by setting fixes and states on its polled and native sources and
// letting time run. The results are read from the recorded lists of origins and locations, the
// banner and the no-signal panel. An origin is the centre of the map tile around a place, while a
// location is the place itself, so the two lists are checked against different points. This
// constant is the origin expected when the feed falls back to the default demo place.
const map::GeoCoordinate kDemoTile = tile_centre_of(map::kDefaultDemoPlace.coordinate.latitude,
                                                    map::kDefaultDemoPlace.coordinate.longitude);

void expect_same_place(const map::GeoCoordinate& a, const map::GeoCoordinate& b) {
    // A billionth of a degree is about a tenth of a millimetre on the ground, so a tile's centre
    // cannot pass for the fix inside it.
    EXPECT_NEAR(a.latitude, b.latitude, 1e-9);
    EXPECT_NEAR(a.longitude, b.longitude, 1e-9);
}

TEST_F(LocationWorld, NoFixForEightSecondsShowsThePanelOnceAndTheFallbackUntilARealFix) {
    // Together with the 0.2 seconds below, this looks at the feed at 7.9 and 8.1 seconds, on
    // either side of the eight second limit.
    run(7.9);
    EXPECT_FALSE(panel->active_self());
    // True means the panel has not been used yet; showing it clears the flag, which is why it can
    // appear only once.
    EXPECT_TRUE(store().IsFirstShowNoGps);
    EXPECT_TRUE(origins.empty());
    EXPECT_EQ(label->text, "Waiting for GPS signal");
    EXPECT_EQ(banner->anchored_position.y, 0.0f);  // slid in

    run(0.2);
    EXPECT_TRUE(panel->active_self());
    EXPECT_FALSE(store().IsFirstShowNoGps);
    ASSERT_EQ(origins.size(), 1u);
    expect_same_place(origins[0], kDemoTile);
    EXPECT_TRUE(feed->IsShowMap());

    polled->set_fix(kParkLat, kParkLon);
    run(0.2);
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(feed->IsShowMap());
    // The real fix replaces the fallback's origin even though the world already had one.
    ASSERT_EQ(origins.size(), 2u);
    expect_same_place(*feed->worldOrigin, tile_centre_of(kParkLat, kParkLon));
    expect_same_place(locations.back(), {kParkLat, kParkLon});
    EXPECT_EQ(label->text, "GPS signal ok!");

    polled->set_status(LocationServiceStatus::Stopped);  // the panel was spent for this run
    run(0.5);
    EXPECT_FALSE(panel->active_self());
}

struct AccuracyCase {
    double accuracy;
    bool accepted;
    const char* banner_text;
};

class FixAccuracy : public LocationWorld, public ::testing::WithParamInterface<AccuracyCase> {};

TEST_P(FixAccuracy, AFixWorseThanTheLimitIsWeakAndUnused) {
    polled->set_fix(kParkLat, kParkLon, GetParam().accuracy);
    // Long enough for the banner to finish its slide, which is still under way after 0.5 seconds,
    // as the second half of this test shows.
    run(1.2);
    EXPECT_EQ(label->text, GetParam().banner_text);
    EXPECT_EQ(origins.size(), GetParam().accepted ? 1u : 0u);
    EXPECT_EQ(locations.size(), GetParam().accepted ? 1u : 0u);
    // The banner is fully in view at 0 and fully hidden at its own height, so an accepted fix must
    // leave it at kBannerHeight.
    EXPECT_EQ(banner->anchored_position.y, GetParam().accepted ? kBannerHeight : 0.0f);
    // What follows is about recovering from a weak signal, so the accepted case ends here.
    if (GetParam().accepted) return;

    polled->set_fix(kParkLat, kParkLon, 5);  // a good fix slides the banner out again
    run(0.5);
    // Strictly between the two ends half a second in: the banner has to slide and not jump.
    EXPECT_GT(banner->anchored_position.y, 0.0f);
    EXPECT_LT(banner->anchored_position.y, kBannerHeight);
    run(0.7);
    EXPECT_EQ(banner->anchored_position.y, kBannerHeight);
    EXPECT_EQ(origins.size(), 1u);
}

// The limit itself is still good enough: 70 is accepted and 71 is weak.
INSTANTIATE_TEST_SUITE_P(Limit70, FixAccuracy,
                         ::testing::Values(AccuracyCase{71, false, "GPS signal is weak"},
                                           AccuracyCase{70, true, "GPS signal ok!"}));

TEST_F(LocationWorld, IdenticalFixesAnnounceTheLocationOnce) {
    polled->set_fix(kParkLat, kParkLon);
    run(0.3);
    polled->set_fix(kParkLat, kParkLon);  // same place, newer time stamp
    run(0.3);
    EXPECT_EQ(locations.size(), 1u);
    // About 11 metres north: far enough to be announced as a new location, much too near to move
    // the origin.
    polled->set_fix(kParkLat + 0.0001, kParkLon);
    run(0.3);
    EXPECT_EQ(locations.size(), 2u);
    EXPECT_EQ(origins.size(), 1u);
}

class TooFar : public LocationWorld,
               public ::testing::WithParamInterface<std::pair<double, bool>> {};

TEST_P(TooFar, AFixBeyondTwentyThousandUnitsRecentresTheWorld) {
    const auto [east, recentres] = GetParam();
    polled->set_fix(kParkLat, kParkLon);
    run(0.3);
    ASSERT_EQ(origins.size(), 1u);
    // The distance counts from the origin, which is a tile's centre and not the first fix. That
    // origin must therefore exist before this point can be worked out.
    const map::GeoCoordinate far = east_of_origin(east);
    polled->set_fix(far.latitude, far.longitude);
    run(0.3);
    EXPECT_EQ(engine::Log::contains("[LocationManager] too far from origin, reset."), recentres);
    EXPECT_TRUE(engine::Log::contains("Distance from origin: "));
    EXPECT_EQ(origins.size(), recentres ? 2u : 1u);
    if (recentres) expect_same_place(origins.back(), tile_centre_of(far.latitude, far.longitude));
    // The new fix becomes the current location whether or not the world was re-centred.
    expect_same_place(*feed->currentLocation, far);
    expect_same_place(locations.back(), far);
}

// The two distances lie just either side of 20000; exactly 20000 is not covered.
INSTANTIATE_TEST_SUITE_P(Boundary, TooFar,
                         ::testing::Values(std::pair{20001.0, true}, std::pair{19999.99, false}));

TEST_F(LocationWorld, CrossingTheAntimeridianIsAStepNotAJourney) {
    polled->set_fix(10.0, 179.9995);
    run(0.3);
    ASSERT_EQ(origins.size(), 1u);
    // The fixes are 0.001 degrees apart across the line, but plain subtraction of the longitudes
    // gives 359.999 degrees, which would look like a journey round the globe and re-centre the
    // world.
    polled->set_fix(10.0, -179.9995);  // about 110 m east
    run(0.3);
    EXPECT_FALSE(engine::Log::contains("too far from origin"));
    EXPECT_EQ(origins.size(), 1u);
    expect_same_place(locations.back(), {10.0, -179.9995});

    // Re-centred on a fix exactly on the line, every position announced is on the globe.
    polled->set_fix(-40.0, 180.0);
    run(0.3);
    // Fifty degrees of latitude from the first fix is far over the limit, hence the second origin.
    // The centre of a tile touching the line lies to one side of it, so its longitude has to stay
    // within 180 degrees either way.
    ASSERT_EQ(origins.size(), 2u);
    for (const map::GeoCoordinate& c : locations)
        EXPECT_TRUE(platform::is_valid_coordinate(c.latitude, c.longitude)) << c.longitude;
    EXPECT_LE(std::abs(origins.back().longitude), 180.0);
    EXPECT_FALSE(engine::Log::contains("off the globe"));
}

TEST_F(LocationWorld, TheFirstNativeFixSwitchesThePolledServiceOffForGood) {
    run(0.2);
    // Both sources run side by side until the native one delivers its first fix.
    ASSERT_TRUE(polled->started());
    EXPECT_TRUE(native->requested());
    native->set_fix(kParkLat, kParkLon);
    run(0.2);
    EXPECT_FALSE(polled->started());
    EXPECT_FALSE(feed->IsUsePolledGPS());
    ASSERT_EQ(origins.size(), 1u);
    expect_same_place(origins[0], tile_centre_of(kParkLat, kParkLon));

    polled->set_fix(kParkLat + 0.01, kParkLon);  // the polled source no longer counts
    run(0.5);
    // Still only the native fix: the polled one set above was not announced.
    EXPECT_EQ(locations.size(), 1u);
    native->set_fix(kParkLat + 0.5, kParkLon);  // ~55 km: the native path never re-centres
    run(0.2);
    EXPECT_EQ(origins.size(), 1u);
    expect_same_place(locations.back(), {kParkLat + 0.5, kParkLon});
    EXPECT_FALSE(feed->IsUsePolledGPS());
}

TEST_F(LocationWorld, ANativeFixTakingOverSlidesTheWaitingBannerAway) {
    run(1.5);
    ASSERT_EQ(label->text, "Waiting for GPS signal");
    ASSERT_EQ(banner->anchored_position.y, 0.0f);
    // The banner was brought in while waiting on the polled source, so the native path has to send
    // it away itself.
    native->set_fix(kParkLat, kParkLon);
    run(1.2);
    EXPECT_FALSE(feed->IsUsePolledGPS());
    EXPECT_EQ(label->text, "GPS signal ok!");
    EXPECT_EQ(banner->anchored_position.y, kBannerHeight);
}

TEST_F(LocationWorld, AnEmptyNativeFixShowsThePanelOnlyTheFirstTime) {
    run(0.2);
    native->set_no_fix();
    run(0.1);
    EXPECT_TRUE(panel->active_self());
    // Closed by hand, so that a second empty fix would have to open it again to be noticed.
    panel->set_active(false);
    native->set_no_fix();
    run(0.1);
    EXPECT_FALSE(panel->active_self());
}

TEST_F(LocationWorld, OfflineNativeFixesAreUsedWithoutFallbackOrRecentring) {
    // The network goes away before the feed's first frame, so all of its work in this test is done
    // offline.
    reachability->set_reachable(false);
    run(0.2);
    native->set_fix(kParkLat, kParkLon);
    run(0.1);
    native->set_fix(kParkLat + 0.0005, kParkLon);
    run(0.1);
    ASSERT_EQ(origins.size(), 1u);  // only the first real fix sets the origin
    expect_same_place(origins[0], tile_centre_of(kParkLat, kParkLon));
    EXPECT_EQ(locations.size(), 2u);
    EXPECT_TRUE(store().IsFirstShowNoGps);
    EXPECT_FALSE(panel->active_self());
    // Runs past the eight second limit, so a fallback that ignored the native fixes would add a
    // second origin here.
    run(9);  // and the watchdog finds the real fix
    EXPECT_EQ(origins.size(), 1u);
}

// A source that hands over whatever it is given, as a broken driver might.
class RawPolled final : public platform::LocationService {
  public:
    void start(float, float) override { started = true; }
    void stop() override { started = false; }
    // Reports Running as soon as it has been started, with no initializing phase, so the feed can
    // read the fix straight away.
    LocationServiceStatus status() const override {
        return started ? LocationServiceStatus::Running : LocationServiceStatus::Stopped;
    }
    bool is_enabled_by_user() const override { return true; }
    platform::LocationFix last_fix() const override { return fix; }
    void poll() override {}
    bool started = false;
    platform::LocationFix fix;
};

class RawNative final : public platform::NativeLocationUpdates {
  public:
    // Keeps the callback so that the test can call it directly, since dispatch does nothing here.
    void request(int, float, platform::NativeFixCallback cb) override { callback = cb; }
    void stop() override { callback = nullptr; }
    void dispatch() override {}
    platform::NativeFixCallback callback;
};

TEST_F(LocationWorld, FixesOffTheGlobeNeverMoveTheWorld) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto raw_polled = std::make_shared<RawPolled>();
    // Apart from the coordinates, the values match those of the sound fix at the end, so only the
    // coordinates can cause a rejection.
    raw_polled->fix = {nan, nan, 0, 5, 1.7e9};
    auto raw_native = std::make_shared<RawNative>();
    auto& devices = world.service<game::LocationDevices>();
    // Swapped in before the first frame, so the feed starts and asks these sources, not the
    // fixture's own.
    devices.polled = raw_polled;
    devices.native = raw_native;
    run(0.2);
    ASSERT_TRUE(raw_native->callback);
    // Each pair has at least one coordinate that is not finite or lies past 90 degrees of latitude
    // or 180 of longitude, and each is sent through both sources.
    const std::pair<double, double> bad[] = {
        {nan, kParkLon}, {kParkLat, inf}, {91, 0}, {0, -180.5}, {-inf, nan}};
    for (auto [lat, lon] : bad) {
        raw_polled->fix = {lat, lon, 0, 5, 1.7e9};
        run(0.2);
        raw_native->callback(platform::NativeFix{lat, lon});
        run(0.1);
    }
    // Only 0.2 + 5 × 0.3 = 1.7 seconds have passed, well short of the eight after which the
    // fallback would set an origin of its own.
    EXPECT_TRUE(origins.empty());
    EXPECT_TRUE(locations.empty());
    EXPECT_TRUE(feed->IsShowMap());
    EXPECT_TRUE(engine::Log::contains("[LocationManager] ignoring a polled fix off the globe"));
    EXPECT_TRUE(engine::Log::contains("[LocationManager] ignoring a native fix off the globe"));

    raw_polled->fix = {kParkLat, kParkLon, 0, 5, 1.7e9};  // a sound fix is still taken
    run(0.2);
    // Also shows that the bad native fixes did not count as the native source taking over, which
    // would have stopped the polled one for good.
    EXPECT_EQ(origins.size(), 1u);
}

TEST_F(LocationWorld, MagicBootsWalkByJoystickOneUnitAFrameWhileGpsKeepsOnlyTheOrigin) {
    polled->set_fix(kParkLat, kParkLon);
    run(0.3);
    store().IsUseMagicBoots = true;
    world.input().set_joystick({1, 0});
    const double x0 = feed->to_world(*feed->currentLocation).x;
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    // Ten frames with the stick fully to the right move the player 10 units east. The check after
    // it makes sure there is no sideways drift.
    EXPECT_NEAR(feed->to_world(*feed->currentLocation).x - x0, 10.0, 1e-3);
    EXPECT_NEAR(feed->to_world(*feed->currentLocation).z, feed->to_world({kParkLat, kParkLon}).z,
                1e-3);

    // With the stick released nothing but GPS could move the player, so the unchanged place and
    // count below show that the new fix was ignored.
    world.input().set_joystick({0, 0});
    const map::GeoCoordinate held = *feed->currentLocation;
    const std::size_t announced = locations.size();
    polled->set_fix(kParkLat + 0.001, kParkLon);
    run(0.5);
    expect_same_place(*feed->currentLocation, held);
    EXPECT_EQ(locations.size(), announced);

    const engine::Vec3 back{-3, 0, 4};
    // Takes a position in world units, which is turned back into coordinates and announced as the
    // new location.
    feed->StopMagicBoots(back);
    expect_same_place(locations.back(), feed->to_geo(glm::dvec3(back)));
}

class StatusBanner : public LocationWorld,
                     public ::testing::WithParamInterface<std::pair<LocationServiceStatus, bool>> {
};

TEST_P(StatusBanner, AStoppedOrFailedServiceShowsThePanelAndAnInitializingOneTheBanner) {
    const auto [status, panel_shown] = GetParam();
    // The service gets going first, so the status set next is a change in a running feed.
    run(0.2);
    polled->set_status(status);
    run(1.2);
    // A stopped or failed service brings the panel up within 1.2 seconds, without the eight second
    // wait for a missing fix.
    EXPECT_EQ(panel->active_self(), panel_shown);
    EXPECT_EQ(game::LocationManager::gps(world).status, status);
    if (!panel_shown) {
        EXPECT_EQ(label->text, "Waiting for GPS signal");
        EXPECT_EQ(banner->anchored_position.y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(States, StatusBanner,
                         ::testing::Values(std::pair{LocationServiceStatus::Stopped, true},
                                           std::pair{LocationServiceStatus::Failed, true},
                                           std::pair{LocationServiceStatus::Initializing, false}));

TEST_F(LocationWorld, RemoteModeWaitsFourSecondsWithoutBlamingTheUnstartedService) {
    feed->motionMode = game::LocationMotionMode::Remote;
    // With the second below, this checks at 3.5 and 4.5 seconds, on either side of the four second
    // wait.
    run(3.5);
    EXPECT_FALSE(polled->started());
    // A stopped service normally opens the panel, but here the feed has not started it yet, so the
    // panel must stay closed and unspent.
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(store().IsFirstShowNoGps);
    run(1);
    EXPECT_TRUE(polled->started());
}

TEST_F(LocationWorld, KeysWalkAtTheFallbackPlaceButNotOnceGpsDrives) {
    auto& devices = world.service<game::LocationDevices>();
    // Both sources are removed before the first frame, so the feed never sees one.
    devices.polled.reset();
    devices.native.reset();
    run(0.2);
    ASSERT_EQ(origins.size(), 1u);  // no sources: the fallback place at once
    expect_same_place(origins[0], kDemoTile);
    const glm::dvec3 before = feed->to_world(*feed->currentLocation);
    world.input().key_press("d");
    run(1);
    world.input().key_release("d");
    run(0.1);
    const glm::dvec3 after = feed->to_world(*feed->currentLocation);
    // One second on the d key covers demo_WASDspeed units towards +x, which is east. The tolerance
    // of 0.5 leaves room for the movement coming in whole frames.
    EXPECT_NEAR(after.x - before.x, feed->demo_WASDspeed, 0.5);
    EXPECT_NEAR(after.z, before.z, 1e-6);
}

TEST_F(LocationWorld, KeysDoNothingOnceARealFixWasAccepted) {
    polled->set_fix(kParkLat, kParkLon);
    run(0.3);
    const map::GeoCoordinate at = *feed->currentLocation;
    // The same kind of key press that walks at the fallback place must leave the position alone
    // once a real fix has been taken.
    world.input().key_press("w");
    run(1);
    expect_same_place(*feed->currentLocation, at);
}

}  // namespace
}  // namespace location_test
