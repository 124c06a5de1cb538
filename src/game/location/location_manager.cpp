/*
 * Runs one state machine over two position sources. start() picks a path by motion mode; GPS()
 * starts the sources and the watchdog, then PolledCheck() or OnNativeFix() takes fixes in.
 * IsShowMap_ stays true until the first accepted fix, which sets the origin anew even if the
 * fallback place was already showing. currentLocation and worldOrigin are shared records, and they
 * must exist before anything dereferences them. While magic boots are on, fixes may still set the
 * origin, but JoystickStep() alone moves the location.
 */
#include "game/location/location_manager.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/location/location_devices.h"
#include "game/location/on_screen_joystick.h"
#include "game/state/game_data_manager.h"
#include "platform/location/location_fix.h"

namespace game {
namespace {

constexpr const char* kWaitingText = "Waiting for GPS signal";
constexpr const char* kWeakText = "GPS signal is weak";
constexpr const char* kOkText = "GPS signal ok!";
constexpr const char* kDisabledText = "GPS is disabled";

constexpr int kNativeIntervalMs = 100;
constexpr double kRemoteStartDelay = 4;
constexpr double kLateStartDelay = 0.01;

// Without a GameDataManager the boots count as off, so GPS and keys keep working.
bool boots_on(engine::World& world) {
    GameDataManager* s = GameDataManager::Instance(world);
    return s && s->IsUseMagicBoots;
}

}  // namespace

LocationDevices& LocationManager::devices() const {
    return world().service<LocationDevices>();
}

// Native fixes are recorded with this time, in seconds since the clock's epoch.
double LocationManager::NowSeconds() const {
    using namespace std::chrono;
    return duration<double>(world().clock().now_utc().time_since_epoch()).count();
}

void LocationManager::awake() {
    bind("adjust", [this] { adjust(); });
}

void LocationManager::start() {
    // A run with no source of positions works like a machine without location: the fallback
    // place, walked with the keys.
    if (!devices().has_location_source()) {
        if (useLocationServices)
            engine::Log::info(
                "[LocationManager] no location source in this run: using the "
                "fallback place");
        // Clearing the flag here sends GPS() down its fallback branch and lets LateStart()
        // announce the place.
        useLocationServices = false;
    }
    switch (motionMode) {
        case LocationMotionMode::Avatar:
            // Avatar mode never runs GPS(), so the fallback place is set at once and the avatar is
            // then sampled once a second.
            GoToFallbackPlace();
            updateEvery = 1;
            start_routine(LateStart(kLateStartDelay));
            break;
        case LocationMotionMode::GPS:
            start_routine(GPS(0));
            break;
        case LocationMotionMode::Remote:
            start_routine(GPS(kRemoteStartDelay));
            break;
    }
}

void LocationManager::on_destroy() {
    // The service may already be gone at teardown, in which case there is nothing left to stop.
    LocationDevices* d = world().find_service<LocationDevices>();
    if (!d) return;
    if (native_requested_ && d->native) d->native->stop();  // its callback holds this component
    // Stops the polled service only if this component started it and no native fix has switched it
    // off since.
    if (polled_started_ && IsUsePolledGPS_ && d->polled) d->polled->stop();
}

engine::Routine LocationManager::GPS(double wait_seconds) {
    co_await engine::WaitSeconds{wait_seconds};
    if (useLocationServices) {
        // Started before the sources, so the eight seconds also cover the time they take to come
        // up.
        start_routine(NoFixWatchdog());
        LocationDevices& d = devices();
        if (d.polled) {
            d.polled->start(desiredAccuracy, updateDistance);
            polled_started_ = true;
            if (!d.polled->is_enabled_by_user()) ShowNoGpsPanel();
        } else {
            IsUsePolledGPS_ = false;  // nothing to poll: the native updates drive alone
        }
        // Cleared before native updates are requested, so an origin set by one of their fixes
        // cannot be wiped here.
        flags(world()).IsOriginSet = false;
        if (d.native) {
            d.native->request(kNativeIntervalMs, updateDistance,
                              [this](std::optional<platform::NativeFix> fix) { OnNativeFix(fix); });
            // Tells on_destroy() that a callback holding this component must be withdrawn.
            native_requested_ = true;
        }
    } else {
        GoToFallbackPlace();
    }
    gps(world()).UseLocationServices = useLocationServices;
    updateEvery = 0.1f;
    start_routine(LateStart(kLateStartDelay));
}

// Gives the sources eight seconds. IsShowMap_ is left true, so a real fix that comes later still
// replaces the fallback origin and closes the panel.
engine::Routine LocationManager::NoFixWatchdog() {
    co_await engine::WaitSeconds{kNoFixTimeout};
    if (IsShowMap_) {
        engine::Log::info("[LocationManager] no fix within 8 seconds: showing the fallback place");
        ShowNoGpsPanel();
        GoToFallbackPlace();
    }
}

engine::Routine LocationManager::LateStart(double wait_seconds) {
    co_await engine::WaitSeconds{wait_seconds};
    // With location services on, announcing is left to the fixes.
    if (!useLocationServices) adjust();
}

void LocationManager::update() {
    const float dt = world().time().delta_time;
    if (IsUsePolledGPS_) {
        tempTime += dt;
        if (tempTime > updateEvery) {
            // Subtracting keeps the remainder, so the average pace holds: with updateEvery at 0.1,
            // a total of 0.13 leaves 0.03 for the next check. At most one check runs per frame,
            // and a long frame's surplus is worked off over the following ones.
            tempTime -= updateEvery;
            if (motionMode == LocationMotionMode::Avatar)
                DemoAvatarCheck();
            else
                PolledCheck();
        }
    }
    if (boots_on(world())) JoystickStep();
    if (KeysMayDrive()) KeyboardMove(world().input(), dt);
}

// Boots exclude the keys, so the joystick and the keyboard never move the location in the same
// frame. With services on, the first accepted fix clears IsShowMap_ and so ends the walking.
bool LocationManager::KeysMayDrive() const {
    if (!useWsadInEditor || boots_on(world())) return false;
    if (!useLocationServices) return true;
    // Location services are on but no real fix has been accepted: the fallback place shows.
    return IsShowMap_ && flags(world()).IsOriginSet;
}

// The log line holds both the source and the coordinate, so it repeats only when either differs
// from the last rejected one. The fix is refused whether or not it is logged.
bool LocationManager::AcceptableCoordinate(double latitude, double longitude, const char* source) {
    if (platform::is_valid_coordinate(latitude, longitude)) return true;
    std::string line = std::string("[LocationManager] ignoring a ") + source +
                       " fix off the globe: " + platform::coordinate_text(latitude, longitude);
    if (line != last_rejected_) {
        engine::Log::warning(line);
        last_rejected_ = std::move(line);
    }
    return false;
}

// Works down a ladder: services off, no service, not started, bad status, weak accuracy, bad
// coordinate. Only a fix that passes every rung may touch the origin or the location.
void LocationManager::PolledCheck() {
    if (!useLocationServices) {
        if (useBannerInsideEditor) showBannerWithText(true, kDisabledText);
        return;
    }
    LocationDevices& d = devices();
    if (!d.polled) return;
    const platform::LocationServiceStatus status = d.polled->status();
    // Published before the started check, so readers of the GPS state see the status even while
    // GPS() is still waiting.
    gps(world()).status = status;
    // Until the GPS routine has started the service its status says nothing about the player.
    if (!polled_started_) return;
    switch (status) {
        case platform::LocationServiceStatus::Stopped:
        case platform::LocationServiceStatus::Failed:
            // Reached on every poll while the service is down; the one-time flag in
            // ShowNoGpsPanel() keeps a closed panel from reopening.
            ShowNoGpsPanel();
            return;
        case platform::LocationServiceStatus::Initializing:
            showBannerWithText(true, kWaitingText);
            return;
        case platform::LocationServiceStatus::Running:
            break;
    }
    const platform::LocationFix fix = d.polled->last_fix();
    // NaN, infinite or negative accuracy says nothing about the fix: weak, never good.
    const double accuracy = fix.horizontal_accuracy;
    // With desiredAccuracy at 70, an accuracy of 70 passes and 71 is weak.
    if (!(std::isfinite(accuracy) && accuracy >= 0 && accuracy <= desiredAccuracy)) {
        showBannerWithText(true, kWeakText);
        return;
    }
    if (!AcceptableCoordinate(fix.latitude, fix.longitude, "polled")) return;
    showBannerWithText(false, kOkText);

    const map::GeoCoordinate coordinate{fix.latitude, fix.longitude, fix.altitude, fix.timestamp};
    // The first accepted fix. The flag is cleared first because the fallback place may have set an
    // origin that this fix has to replace.
    if (IsShowMap_) {
        IsShowMap_ = false;
        HideNoGpsPanel();
        flags(world()).IsOriginSet = false;
        SetOrigin(coordinate);
    } else if (!flags(world()).IsOriginSet) {
        SetOrigin(coordinate);
    }
    // The joystick owns currentLocation during boots; going on would pull the player back to the
    // GPS position.
    if (boots_on(world())) return;

    // Compared as floats to ignore tiny jitter: around longitude 122 neighbouring floats lie about
    // 0.000008 degrees apart, so smaller changes usually count as no movement.
    const bool same = float(fix.latitude) == float(currentLocation->latitude) &&
                      float(fix.longitude) == float(currentLocation->longitude);
    if (!same) {
        // Measured from the origin, not from the previous position, so a long walk in small steps
        // also triggers the reset.
        const double distance = glm::length(to_world(coordinate) - to_world(*worldOrigin));
        engine::Log::info("Distance from origin: " + std::to_string(distance));
        if (distance > kTooFarFromOrigin) {
            engine::Log::info("[LocationManager] too far from origin, reset.");
            // The origin moves first, then the location, and adjust() announces the result.
            SetOrigin(coordinate);
            currentLocation = std::make_shared<map::GeoCoordinate>(coordinate);
            adjust();
            return;
        }
        *currentLocation = coordinate;
        AnnounceLocation();
    }
    // Also reached by a fix that did not move, so the motion state hears about standing still.
    UpdateMotionState(coordinate);
}

// An empty fix means the source has no position: it may raise the panel, but polling goes on. The
// first acceptable one ends polling for good, as nothing sets IsUsePolledGPS_ back to true.
void LocationManager::OnNativeFix(std::optional<platform::NativeFix> fix) {
    if (!fix) {
        ShowNoGpsPanel();
        return;
    }
    if (!AcceptableCoordinate(fix->latitude, fix->longitude, "native")) return;
    LocationDevices& d = devices();
    // Offline, a fix is still the player's position: it is used like any other, without a jump
    // to the fallback place and without spending the one-time panel.
    if (d.reachability && !d.reachability->is_reachable()) {
        // Logged once per offline spell; the flag is reset by the next fix that arrives online.
        if (!offline_noted_)
            engine::Log::info("[LocationManager] no internet: native fixes are used as they come");
        offline_noted_ = true;
    } else {
        offline_noted_ = false;
    }
    if (IsUsePolledGPS_) {
        IsUsePolledGPS_ = false;
        if (d.polled) d.polled->stop();
        // The polled checks that showed the banner end here: it must not go on waiting.
        showBannerWithText(false, kOkText);
    }
    // If polling already accepted a fix, IsShowMap_ is false and the origin it set stays.
    if (IsShowMap_) {
        IsShowMap_ = false;
        HideNoGpsPanel();
        flags(world()).IsOriginSet = false;
        // A native fix is stored with altitude 0 and the current time.
        SetOrigin({fix->latitude, fix->longitude, 0.0, NowSeconds()});
    } else if (!flags(world()).IsOriginSet) {
        SetOrigin({fix->latitude, fix->longitude, 0.0, NowSeconds()});
    }
    if (boots_on(world())) return;
    // Compares the full doubles, so even the smallest change is announced, unlike in
    // PolledCheck().
    if (fix->latitude == currentLocation->latitude && fix->longitude == currentLocation->longitude)
        return;
    currentLocation->latitude = fix->latitude;
    currentLocation->longitude = fix->longitude;
    AnnounceLocation();
}

void LocationManager::JoystickStep() {
    auto& joystick = world().service<OnScreenJoystick>();
    const JoystickDevice device = joystick.active_device();
    // Input from any device other than touch switches the on-screen controls off.
    if (device != JoystickDevice::None && device != JoystickDevice::Touch)
        joystick.set_touch_controls_enabled(false);
    const glm::dvec3 p = to_world(*currentLocation);
    const engine::Vec2 dir = joystick.direction();
    const glm::dvec3 from{p.x, currentLocation->altitude, p.z};
    // Stick x moves along world x and stick y along world z: from (10, 5), direction (0, 1) leads
    // to (10, 6). Altitude is carried over.
    const glm::dvec3 to{p.x + dir.x, currentLocation->altitude, p.z + dir.y};
    // A centred stick changes nothing, so no announcement goes out.
    if (to == from) return;
    currentLocation = std::make_shared<map::GeoCoordinate>(to_geo(to));
    AnnounceLocation();
}

void LocationManager::DemoAvatarCheck() {
    engine::SceneObject* a = avatar.get();
    const map::GeoCoordinate& o = *worldOrigin;
    // An all-zero origin counts as not set, and there is nothing to place the avatar against.
    if (!a || (o.latitude == 0 && o.longitude == 0 && o.altitude == 0)) return;
    currentLocation =
        std::make_shared<map::GeoCoordinate>(to_geo(glm::dvec3(a->transform().position())));
    AnnounceLocation();
}

// Sets both the location and the origin. Each gets its own record, because fixes are written into
// currentLocation in place and would otherwise drag worldOrigin along.
void LocationManager::GoToFallbackPlace() {
    if (demoLocation == kCustomDemoPlace) {
        currentLocation = std::make_shared<map::GeoCoordinate>(*worldOrigin);
        SetOrigin(*worldOrigin);
        return;
    }
    if (auto place = map::find_demo_place(demoLocation)) {
        currentLocation = std::make_shared<map::GeoCoordinate>(place->coordinate);
        worldOrigin = std::make_shared<map::GeoCoordinate>(place->coordinate);
        SetOrigin(place->coordinate);
        return;
    }
    engine::Log::warning("[LocationManager] no demo place named '" + demoLocation +
                         "': no fallback place");
    // An unknown name still leaves two valid records, since adjust() and others dereference them
    // unchecked.
    currentLocation = std::make_shared<map::GeoCoordinate>();
    worldOrigin = std::make_shared<map::GeoCoordinate>();
}

void LocationManager::adjust() {
    // Replaces the pointer instead of writing through it, so a holder of the earlier record keeps
    // its values.
    currentLocation = std::make_shared<map::GeoCoordinate>(to_geo(to_world(*currentLocation)));
    switch (motionMode) {
        case LocationMotionMode::Avatar:
            AnnounceOrigin(currentLocation);
            break;
        case LocationMotionMode::GPS:
            AnnounceLocation();
            break;
        case LocationMotionMode::Remote:
            break;
    }
}

// Leaves IsUseMagicBoots alone: while that flag is set, JoystickStep() goes on moving the location
// from here.
void LocationManager::StopMagicBoots(engine::Vec3 pos) {
    currentLocation = std::make_shared<map::GeoCoordinate>(to_geo(glm::dvec3(pos)));
    AnnounceLocation();
}

void LocationManager::SetLocation(const map::GeoCoordinate& location) {
    SetOrigin(location);
    currentLocation = std::make_shared<map::GeoCoordinate>(location);
    adjust();
}

// The origin is set before the location, so the announcement made by adjust() finds both in place.
void LocationManager::SetOriginAndLocation(const map::GeoCoordinate& origin,
                                           const map::GeoCoordinate& location) {
    SetOrigin(origin);
    currentLocation = std::make_shared<map::GeoCoordinate>(location);
    adjust();
}

void LocationManager::ShowNoGpsPanel() {
    GameDataManager* s = GameDataManager::Instance(world());
    // The flag lives in GameDataManager, not here, and is spent on the first call; without that
    // object no panel is shown.
    if (!s || !s->IsFirstShowNoGps) return;
    s->IsFirstShowNoGps = false;
    if (engine::SceneObject* panel = Panel_NoGps.get()) panel->set_active(true);
}

void LocationManager::HideNoGpsPanel() {
    engine::SceneObject* panel = Panel_NoGps.get();
    if (panel && panel->active_self()) panel->set_active(false);
}

// The text changes even when no slide is needed, so a visible banner can pass from waiting to weak
// without moving.
void LocationManager::showBannerWithText(bool show, const std::string& text) {
    engine::RectTransform* rect = banner.get();
    engine::Text* label = bannerText.get();
    if (!rect || !label) return;
    label->text = text;
    if (slide_ && slide_shows_ == show) return;  // already on its way there
    // Hidden means y equals the height exactly: at height 220, y 220 is hidden and y 0 is shown. A
    // banner in mid-slide would read as shown, so this decides only when no slide is running.
    const bool shown = rect->anchored_position.y != rect->rect().height;
    if (!slide_ && shown == show) return;
    if (slide_) stop_routine(slide_);  // the newer slide wins, no tug of war
    slide_shows_ = show;
    slide_ = start_routine(SlideBanner(show));
}

// The target is read each frame: the banner's height may change under a slide (the layout
// follows the advert banner and the window).
engine::Routine LocationManager::SlideBanner(bool show) {
    const auto target = [this, show](const engine::RectTransform& rect) {
        return show ? 0.0f : rect.rect().height;
    };
    float elapsed = 0;
    while (elapsed < kBannerSlideSeconds) {
        if (engine::RectTransform* rect = banner.get()) {
            // The share of the remaining distance grows with time, so the slide starts gently:
            // nothing at 0 seconds, half of what is left at 0.5.
            const float f = std::min(elapsed / kBannerSlideSeconds, 1.0f);
            rect->anchored_position.y += (target(*rect) - rect->anchored_position.y) * f;
        }
        elapsed += world().time().delta_time;
        co_await engine::EndOfFrame{};
    }
    // The blend above stops just short of the target; land on it, so "shown" reads true.
    if (engine::RectTransform* rect = banner.get()) rect->anchored_position.y = target(*rect);
    // Cleared once the banner is at rest, so the next request is judged by position and does not
    // stop a finished routine.
    slide_ = 0;
    ReportBanner(show);
}

// Where the banner came to rest, for the run's events: its text and the text strip's edges in
// pixels from the screen's top.
void LocationManager::ReportBanner(bool shown) {
    engine::Text* label = bannerText.get();
    if (!label) return;
    const auto* strip = label->object().get_component<engine::RectTransform>();
    const engine::Rect r = strip ? strip->screen_rect() : engine::Rect{};
    const float height = static_cast<float>(world().screen().height);
    // Rectangles count from the bottom edge, so they are flipped: on a 1920-pixel screen, y 1700
    // with height 120 gives top 100 and bottom 220.
    engine::EventLog::emit_to(world(), "banner",
                              {{"shown", shown},
                               {"text", label->text},
                               {"top", height - (r.y + r.height)},
                               {"bottom", height - r.y}});
}

}  // namespace game
