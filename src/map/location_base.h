// LocationBase: the map's idea of where the player is. It keeps the world origin (a geographic
// coordinate that is world position (0, 0, 0)) and the current location, converts between the
// two spaces, and announces a new origin and each new location to the map and the avatar.
//
// Location records are shared: listeners receive the record itself and, if they keep it, see
// later in-place updates. The game's location feed derives from this class and decides when the
// origin is set and which fixes count. Every announcement is also written to the run's events
// log ("origin" / "location" with "lat" and "lon").
//
// Desktop builds can walk the location with the W, A, S and D keys (north, west, south, east)
// at `demo_WASDspeed` world units per second; the feed decides when the keys may drive.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/world.h"
#include "map/geo_coordinate.h"
#include "map/world_projection.h"

namespace map {

using LocationRecord = std::shared_ptr<GeoCoordinate>;

enum class MotionState { Idle = 0, Walk = 1, Run = 2 };

class LocationBase : public engine::Component {
  public:
    int zoomLevel = 16;       // the origin is the centre of the tile at this zoom containing a fix
    float worldScale = 1.0f;  // world units per metre

    LocationRecord currentLocation = std::make_shared<GeoCoordinate>();
    LocationRecord worldOrigin = std::make_shared<GeoCoordinate>();
    // The run's location flags: one set per World.
    struct Flags {
        bool IsOriginSet = false;  // an origin has been set since the last reset
    };
    static Flags& flags(engine::World& world) { return world.run_state<Flags>(); }

    engine::Event<const LocationRecord&> onOriginSet;        // raised with the new origin
    engine::Event<const LocationRecord&> onLocationChanged;  // raised with the current location
    engine::Event<MotionState> OnMotionStateChanged;

    std::vector<GeoCoordinate> lastLocations;  // the last fixes, for the motion class
    MotionState currentMotionState = MotionState::Idle;
    float currentSpeed = 0;  // metres per second over lastLocations

    bool useWsadInEditor = true;  // keyboard movement allowed in desktop builds
    float demo_WASDspeed = 20;    // world units per second of keyboard movement

    // Sets the origin on the centre of the zoomLevel tile containing `location`, re-bases the
    // conversion and raises onOriginSet.
    void SetOrigin(const GeoCoordinate& location);
    // Raises onOriginSet with `origin` (and reports it).
    void AnnounceOrigin(const LocationRecord& origin);
    // Raises onLocationChanged with currentLocation (and reports it).
    void AnnounceLocation();
    // One frame of keyboard movement: moves currentLocation by the held W/A/S/D keys over `dt`
    // seconds into a new record and announces it. False when no key moved it.
    bool KeyboardMove(const engine::Input& input, float dt);
    // Feeds one fix to the motion class (Idle below 0.5 m/s, Walk below 3, Run above).
    void UpdateMotionState(const GeoCoordinate& fix);

    glm::dvec3 to_world(const GeoCoordinate& c) const { return projection_.to_world(c); }
    GeoCoordinate to_geo(const glm::dvec3& world) const { return projection_.to_geo(world); }
    const WorldProjection& projection() const { return projection_; }

  private:
    WorldProjection projection_;
};

}  // namespace map
