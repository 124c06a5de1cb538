// LocationDevices: the device services the location feed and the avatar read in this run: the
// polled location service, native location updates, the internet-reachability query, the
// compass and the motion sensor. A World service; the executable installs the implementations
// it picked (gpsd, track replay or the hand-driven fakes) before the first scene loads, and
// tests install fakes. Any of them may be missing: the readers then carry on without it.
// Main thread only.
#pragma once

#include <memory>

#include "platform/location/internet_reachability.h"
#include "platform/location/location_service.h"
#include "platform/location/native_location_updates.h"
#include "platform/sensors/compass.h"
#include "platform/sensors/motion_sensor.h"

namespace engine {
class World;
}

namespace game {

struct LocationDevices {
    explicit LocationDevices(engine::World&) {}

    std::shared_ptr<platform::LocationService> polled;
    std::shared_ptr<platform::NativeLocationUpdates> native;
    std::shared_ptr<platform::InternetReachability> reachability;
    std::shared_ptr<platform::Compass> compass;
    std::shared_ptr<platform::MotionSensor> motion;

    // Whether any source of positions is installed: without one the feed works at its fallback
    // place, as on a machine with no location at all.
    bool has_location_source() const { return polled || native; }
};

}  // namespace game
