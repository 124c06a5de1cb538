/*
 * Fills the World's LocationDevices, starts the pump that polls them, and adds the script commands
 * that drive the fakes. The parse functions check a command's arguments when the script is read
 * and return an action that runs later, at the command's turn. Those actions and the key hook
 * share ownership of the fake devices with LocationDevices, so a fake lives as long as anything
 * can still change it. The devices must be in place before the pump is made, because it gets plain
 * pointers to them.
 */
#include "location_wiring.h"

#include <memory>

#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_context.h"
#include "engine/world.h"
#include "game/location/location_devices.h"
#include "game/shell/app.h"
#include "platform/location/fake/fake_internet_reachability.h"
#include "platform/location/fake/fake_location_service.h"
#include "platform/location/fake/fake_native_location_updates.h"
#include "platform/location/gpsd/gpsd_location_service.h"
#include "platform/location/location_pump.h"
#include "platform/location/track/track_file.h"
#include "platform/location/track/track_replay.h"
#include "platform/location/utc_clock.h"
#include "platform/sensors/fake_compass.h"
#include "platform/sensors/fake_motion_sensor.h"

namespace {

// Scaled by the frame time: a 60 Hz step turns the compass by 1.5 degrees.
constexpr float kCompassKeyDegreesPerSecond = 90;
constexpr float kJoltKeyG = 0.5f;  // one Space press: a 5-unit step forward

// Keeps the pump for the World's life; services go newest first, so it leaves before the
// devices it polls.
struct LocationPumpHolder {
    // The World is not used here, and `pump` stays null until install_location_devices sets it.
    explicit LocationPumpHolder(engine::World&) {}
    std::unique_ptr<platform::LocationPump> pump;
};

// Bad numbers are reported while the script is read, before any of it plays. The returned action
// carries the checked values and its own reference to the fake service.
engine::Result<engine::ScriptAction> parse_fix(
    const engine::ScriptArgs& args, std::shared_ptr<platform::FakeLocationService> polled) {
    if (auto count = args.expect_count(2, 3); !count) return engine::make_error(count.error());
    auto lat = args.number(0, "LAT");
    if (!lat) return engine::make_error(lat.error());
    auto lon = args.number(1, "LON");
    if (!lon) return engine::make_error(lon.error());
    // Written as "not inside" rather than "outside" so that NaN is refused too: every comparison
    // with NaN is false, which makes the negation true. The limits themselves, such as 90 or -180,
    // are allowed.
    if (!(*lat >= -90 && *lat <= 90 && *lon >= -180 && *lon <= 180))
        return engine::make_error("LAT LON must lie on the globe (-90..90, -180..180)");
    double accuracy = platform::FakeLocationService::kDefaultAccuracy;
    if (args.size() == 3) {
        auto given = args.number(2, "ACCURACY_M");
        if (!given) return engine::make_error(given.error());
        accuracy = *given;
    }
    return engine::ScriptAction([polled, lat = *lat, lon = *lon, accuracy](engine::ScriptContext&) {
        polled->set_fix(lat, lon, accuracy);
    });
}

// Maps the word to a status at parse time, so the action captures only the status and needs
// nothing from `args` later.
engine::Result<engine::ScriptAction> parse_gps(
    const engine::ScriptArgs& args, std::shared_ptr<platform::FakeLocationService> polled) {
    if (auto count = args.expect_count(1, 1); !count) return engine::make_error(count.error());
    const std::string& word = args.text(0);
    platform::LocationServiceStatus status;
    if (word == "off")
        status = platform::LocationServiceStatus::Stopped;
    else if (word == "initializing")
        status = platform::LocationServiceStatus::Initializing;
    else if (word == "failed")
        status = platform::LocationServiceStatus::Failed;
    else
        return engine::make_error("wants off, initializing or failed, got '" + word + "'");
    return engine::ScriptAction(
        [polled, status](engine::ScriptContext&) { polled->set_status(status); });
}

engine::Result<engine::ScriptAction> parse_scene(const engine::ScriptArgs& args) {
    if (auto count = args.expect_count(1, 1); !count) return engine::make_error(count.error());
    // The name is looked up when the command runs, not when the script is read, so a misspelt
    // scene fails the run at that step. The name is copied because the action outlives `args`.
    return engine::ScriptAction([name = args.text(0)](engine::ScriptContext& ctx) {
        auto& scenes = ctx.world().service<engine::SceneManager>();
        if (!scenes.has_scene(name)) {
            ctx.fail("scene " + name + ": no scene of that name is registered");
            return;
        }
        scenes.load(name);
        // Runs a frame after the load before the script's next command gets its turn.
        ctx.run_frames(1);
    });
}

// Q and E turn the compass, Space jolts the phone for one frame.
void drive_sensors_from_keys(engine::World& world, std::shared_ptr<platform::FakeCompass> compass,
                             std::shared_ptr<platform::FakeMotionSensor> motion) {
    // Runs in each frame's Input phase. The hook holds the World by reference but shares ownership
    // of the two sensors.
    world.add_phase_hook(engine::FramePhase::Input, [&world, compass, motion] {
        const engine::Input& input = world.input();
        const float turn = kCompassKeyDegreesPerSecond * world.time().delta_time;
        // With Q and E held together the two turns cancel out.
        if (input.key("q")) compass->turn(-turn);
        if (input.key("e")) compass->turn(turn);
        // Set on every frame, not just on a press, so the acceleration goes back to zero once the
        // jolt's frame is over.
        motion->set_user_acceleration({0, input.key_down("space") ? kJoltKeyG : 0.0f, 0});
    });
}

}  // namespace

int install_location_devices(engine::World& world,
                             const std::optional<std::filesystem::path>& track, bool use_gpsd) {
    auto& devices = world.service<game::LocationDevices>();
    // Made even when gpsd is followed, because the `fix` and `gps` commands below need a service
    // to act on. In that case they change this fake while the pump polls the gpsd service.
    auto polled = std::make_shared<platform::FakeLocationService>(platform::world_utc_clock(world));
    if (use_gpsd) {
        engine::Log::info("Following the GPS of gpsd at " + platform::GpsdSettings{}.address());
        devices.polled = std::make_shared<platform::GpsdLocationService>(
            platform::GpsdSettings{}, platform::world_utc_clock(world));
    } else {
        devices.polled = polled;
    }
    if (track) {
        auto loaded = platform::load_track(*track);
        if (!loaded) {
            engine::Log::error("The track " + track->string() +
                               " can't be used: " + loaded.error());
            // Leaves before the pump, the key hook and the commands exist; only the polled service
            // has been set. The caller must end the start-up on this non-zero code.
            return game::kExitFailure;
        }
        engine::Log::info("Replaying the track " + track->string() + " as the device's fixes");
        // The replay is timed by the World's own clock, so the track advances with game time
        // rather than real time.
        devices.native = std::make_shared<platform::TrackReplay>(
            std::move(loaded.value()), [&world] { return world.time().time; });
    } else {
        devices.native = std::make_shared<platform::FakeNativeLocationUpdates>();
    }
    devices.reachability = std::make_shared<platform::FakeInternetReachability>();
    auto compass = std::make_shared<platform::FakeCompass>();
    auto motion = std::make_shared<platform::FakeMotionSensor>();
    devices.compass = compass;
    devices.motion = motion;
    // The pump keeps no ownership of the two services it is given here. Replacing devices.polled
    // or devices.native later would leave it with the old pointers, so both are chosen above.
    world.service<LocationPumpHolder>().pump =
        std::make_unique<platform::LocationPump>(world, devices.polled.get(), devices.native.get());
    drive_sensors_from_keys(world, compass, motion);

    auto& commands = world.service<engine::ScriptCommands>();
    // The lambda keeps the fake service alive for as long as the command is registered, and each
    // parsed action takes its own share.
    commands.add("fix", "fix LAT LON [ACCURACY_M]",
                 [polled](const engine::ScriptArgs& args) { return parse_fix(args, polled); });
    commands.add("gps", "gps off|initializing|failed",
                 [polled](const engine::ScriptArgs& args) { return parse_gps(args, polled); });
    commands.add("scene", "scene NAME", parse_scene);
    return game::kExitOk;
}
