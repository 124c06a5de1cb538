// LocationWorld: a fresh World for one location test: an in-memory preferences store, a wall
// clock fixed in March 2024, a muted console, a new game-data store, and the hand-driven
// location sources and sensors installed as the run's devices, pumped by the frame loop. A
// LocationManager with a banner, its text and a hidden no-location panel stands ready; it
// starts on the first step. Every announcement it makes is counted.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/location/location_devices.h"
#include "game/location/location_manager.h"
#include "game/state/game_data_manager.h"
#include "map/mercator.h"
#include "platform/location/fake/fake_internet_reachability.h"
#include "platform/location/fake/fake_location_service.h"
#include "platform/location/fake/fake_native_location_updates.h"
#include "platform/location/location_pump.h"
#include "platform/location/utc_clock.h"
#include "platform/sensors/fake_compass.h"
#include "platform/sensors/fake_motion_sensor.h"

namespace location_test {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr float kBannerHeight = 120;

// The centre of the zoom-16 tile holding (lat, lon).
inline map::GeoCoordinate tile_centre_of(double lat, double lon) {
    return map::tile_center(map::tile_at(lat, lon, 16));
}

class LocationWorld : public ::testing::Test {
  protected:
    LocationWorld() {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        auto opened = engine::Preferences::open_in_memory();
        EXPECT_TRUE(opened.ok());
        world.set_preferences(std::shared_ptr<engine::Preferences>(std::move(opened.value())));
        engine::DateTime march;
        march.year = 2024, march.month = 3, march.day = 7, march.hour = 18;
        world.set_clock(engine::ManualClock::at_local(march, std::chrono::hours(1)));

        polled = std::make_shared<platform::FakeLocationService>(platform::world_utc_clock(world));
        native = std::make_shared<platform::FakeNativeLocationUpdates>();
        reachability = std::make_shared<platform::FakeInternetReachability>();
        compass = std::make_shared<platform::FakeCompass>();
        motion = std::make_shared<platform::FakeMotionSensor>();
        auto& devices = world.service<game::LocationDevices>();
        devices.polled = polled;
        devices.native = native;
        devices.reachability = reachability;
        devices.compass = compass;
        devices.motion = motion;
        pump = std::make_unique<platform::LocationPump>(world, polled.get(), native.get());

        auto& canvas = world.create_object("Canvas");
        canvas.add_component<engine::Canvas>();
        auto& banner_object = world.create_object("Banner", &canvas);
        banner = &banner_object.add_component<engine::RectTransform>();
        banner->anchor_min = banner->anchor_max = {0.5f, 1.0f};
        banner->pivot = {0.5f, 1.0f};
        banner->size_delta = {1080, kBannerHeight};
        banner->anchored_position = {0, kBannerHeight};  // hidden above the screen
        label = &banner_object.add_component<engine::Text>();
        panel = &world.create_object("Panel_NoGps", &canvas);
        panel->set_active(false);

        feed = &world.create_object("Location").add_component<game::LocationManager>();
        feed->banner = banner;
        feed->bannerText = label;
        feed->Panel_NoGps = panel;
        feed->onOriginSet.subscribe(
            [this](const map::LocationRecord& o) { origins.push_back(*o); });
        feed->onLocationChanged.subscribe(
            [this](const map::LocationRecord& l) { locations.push_back(*l); });
    }
    ~LocationWorld() override {
        pump.reset();
        engine::Log::set_stderr_enabled(true);
    }

    void run(double seconds) { world.run_for(seconds, kFrame); }
    game::GameDataManager& store() { return *game::GameDataManager::Instance(world); }

    // The coordinate `east` world units east of the feed's origin.
    map::GeoCoordinate east_of_origin(double east) const {
        return feed->to_geo(glm::dvec3(east, 0, 0));
    }

    engine::World world;
    std::shared_ptr<platform::FakeLocationService> polled;
    std::shared_ptr<platform::FakeNativeLocationUpdates> native;
    std::shared_ptr<platform::FakeInternetReachability> reachability;
    std::shared_ptr<platform::FakeCompass> compass;
    std::shared_ptr<platform::FakeMotionSensor> motion;
    std::unique_ptr<platform::LocationPump> pump;

    engine::RectTransform* banner = nullptr;
    engine::Text* label = nullptr;
    engine::SceneObject* panel = nullptr;
    game::LocationManager* feed = nullptr;
    std::vector<map::GeoCoordinate> origins, locations;
};

// A place inside the shipped map data, a few tiles from the default demo place.
inline constexpr double kParkLat = 37.7745, kParkLon = -122.4300;

}  // namespace location_test
