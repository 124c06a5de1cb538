// LocationPump: hooks the location sources into the frame loop. The polled service is polled
// in the input phase, before any component ticks, so every tick of a frame sees the same
// status and fix; native fixes are dispatched after the frame, so their callback runs between
// frames. Main thread. Must be destroyed before the World (it removes its hooks).
#pragma once

#include "platform/location/location_service.h"
#include "platform/location/native_location_updates.h"

namespace engine {
class World;
}

namespace platform {

class LocationPump {
  public:
    // Either source may be null (not used in this run); the sources must outlive the pump.
    LocationPump(engine::World& world, LocationService* polled, NativeLocationUpdates* native);
    ~LocationPump();
    LocationPump(const LocationPump&) = delete;
    LocationPump& operator=(const LocationPump&) = delete;

  private:
    engine::World& world_;
    int poll_hook_ = 0;
    int dispatch_hook_ = 0;
};

}  // namespace platform
