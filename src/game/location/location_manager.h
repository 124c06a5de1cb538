// LocationManager: the map screen's location feed. It turns the device's position into the
// game's world: sets the world origin on the centre of the tile holding the first accepted fix,
// announces every new position, re-centres when the player is too far from the origin, shows a
// sliding banner with the GPS state and, once per run, the no-location panel, and falls back to
// the `demoLocation` place when no fix comes within 8 seconds. During magic boots the
// joystick moves the location instead of GPS.
//
// Sources: the polled service drives until the first native fix arrives, which switches it off
// for good. Both come from the World's LocationDevices; a run without any works at the
// fallback place, where the W/A/S/D keys walk. The keys also walk at the fallback place of a
// run whose sources gave no fix yet, and stop as soon as a real fix is accepted.
//
// Main thread: polling runs in the tick; native fixes arrive between frames; the GPS start,
// the watchdog and the banner slide are waiting routines.
#pragma once

#include <optional>
#include <string>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "map/demo_places.h"
#include "map/location_base.h"
#include "platform/location/location_service.h"
#include "platform/location/native_location_updates.h"

namespace game {

struct LocationDevices;

enum class LocationMotionMode { Avatar = 0, GPS = 1, Remote = 2 };

// The demo place name that means "the worldOrigin configured on the object".
inline constexpr const char* kCustomDemoPlace = "Custom";

class LocationManager : public map::LocationBase {
  public:
    // --- design-time values ---
    float desiredAccuracy = 70;   // metres; a polled fix less accurate than this is weak
    float updateDistance = 0.1f;  // metres; least movement both sources report
    bool useLocationServices = true;
    std::string demoLocation{map::kDefaultDemoPlace.name};  // fallback place (or kCustomDemoPlace)
    LocationMotionMode motionMode = LocationMotionMode::GPS;
    engine::Ref<engine::SceneObject> avatar;  // the demo avatar (Avatar mode)
    bool useBannerInsideEditor = false;       // "GPS is disabled" when the run has no sources
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::Text> bannerText;
    engine::Ref<engine::SceneObject> Panel_NoGps;

    // What the run's GPS reports, one set per World: whether location services are used
    // (published when GPS starts) and the polled service's last status.
    struct GpsState {
        bool UseLocationServices = false;
        platform::LocationServiceStatus status = platform::LocationServiceStatus::Stopped;
    };
    static GpsState& gps(engine::World& world) { return world.run_state<GpsState>(); }

    static constexpr double kTooFarFromOrigin = 20000;  // world units
    static constexpr double kNoFixTimeout = 8;          // seconds of the watchdog
    static constexpr float kBannerSlideSeconds = 1;

    // Ends magic boots at world position `pos`: its coordinate becomes the current location.
    void StopMagicBoots(engine::Vec3 pos);
    // The origin from `location`, which becomes current; then re-announces.
    void SetLocation(const map::GeoCoordinate& location);
    void SetOriginAndLocation(const map::GeoCoordinate& origin, const map::GeoCoordinate& location);
    // Re-announces currentLocation (as a fresh record): origin set in Avatar mode, location
    // changed in GPS mode, nothing in Remote mode.
    void adjust();
    // Slides the banner in (or out) over a second, with `text`.
    void showBannerWithText(bool show, const std::string& text);

    bool IsUsePolledGPS() const { return IsUsePolledGPS_; }
    bool IsShowMap() const { return IsShowMap_; }

    void awake() override;
    void start() override;
    void update() override;
    void on_disable() override { slide_ = 0; }  // its routines stop with it
    void on_destroy() override;

  private:
    engine::Routine GPS(double wait_seconds);
    engine::Routine NoFixWatchdog();
    engine::Routine LateStart(double wait_seconds);
    engine::Routine SlideBanner(bool show);
    void ReportBanner(bool shown);

    void PolledCheck();
    void DemoAvatarCheck();
    void OnNativeFix(std::optional<platform::NativeFix> fix);
    void JoystickStep();
    void GoToFallbackPlace();
    void ShowNoGpsPanel();
    void HideNoGpsPanel();
    bool KeysMayDrive() const;
    // False (and a warning) for a coordinate that is not a number or off the globe.
    bool AcceptableCoordinate(double latitude, double longitude, const char* source);
    double NowSeconds() const;
    LocationDevices& devices() const;

    float updateEvery = 0.001f;
    bool IsUsePolledGPS_ = true;
    bool IsShowMap_ = true;
    float tempTime = 0;
    bool polled_started_ = false;  // the GPS routine started the polled service
    bool native_requested_ = false;
    bool offline_noted_ = false;
    std::string last_rejected_;  // the last bad coordinate logged, so a stuck one logs once
    engine::RoutineId slide_ = 0;
    bool slide_shows_ = false;  // where the running slide goes
};

}  // namespace game
