/*
 * Keeps the world origin and the current location and tells listeners when they change. SetOrigin
 * fixes the origin and its projection, KeyboardMove shifts the location through world space, and
 * UpdateMotionState turns recent fixes into a speed and a motion state. Both announcing methods
 * write to the event log before they raise their event, so the log entry precedes what the
 * handlers do.
 */
#include "map/location_base.h"

#include <cmath>
#include <cstdio>

#include "engine/event_log.h"
#include "engine/log.h"
#include "map/mercator.h"

namespace map {
namespace {

constexpr std::size_t kMotionWindow = 10;  // fixes kept for the speed

// The projection is centred on a, so x and z of b are its offsets from a. Leaving out y keeps
// height changes out of the distance.
double ground_distance_m(const GeoCoordinate& a, const GeoCoordinate& b) {
    WorldProjection local(a, 1.0);
    glm::dvec3 d = local.to_world(b);
    return std::sqrt(d.x * d.x + d.z * d.z);
}

}  // namespace

void LocationBase::SetOrigin(const GeoCoordinate& location) {
    char text[96];
    std::snprintf(text, sizeof text, "%.6f/%.6f", location.latitude, location.longitude);
    engine::Log::info(std::string("[Location Manager] set origin ") + text);
    flags(world()).IsOriginSet = true;
    // The origin is the centre of the tile that holds the location, not the location itself; only
    // the time is taken over from the fix.
    GeoCoordinate centre = tile_center(tile_at(location.latitude, location.longitude, zoomLevel));
    centre.update_time = location.update_time;
    worldOrigin = std::make_shared<GeoCoordinate>(centre);
    projection_ = WorldProjection(centre, worldScale);
    // Announced last, so handlers already find the new worldOrigin and projection_.
    AnnounceOrigin(worldOrigin);
}

void LocationBase::AnnounceOrigin(const LocationRecord& origin) {
    engine::EventLog::emit_to(world(), "origin",
                              {{"lat", origin->latitude}, {"lon", origin->longitude}});
    onOriginSet.raise(origin);
}

void LocationBase::AnnounceLocation() {
    engine::EventLog::emit_to(
        world(), "location",
        {{"lat", currentLocation->latitude}, {"lon", currentLocation->longitude}});
    onLocationChanged.raise(currentLocation);
}

bool LocationBase::KeyboardMove(const engine::Input& input, float dt) {
    glm::dvec3 step{0.0, 0.0, 0.0};
    if (input.key("w")) step.z += 1;
    if (input.key("s")) step.z -= 1;
    if (input.key("d")) step.x += 1;
    if (input.key("a")) step.x -= 1;
    // Opposite keys cancel to a zero step, which must not reach normalize: its division by zero
    // length would give NaN.
    if (step == glm::dvec3(0.0) || dt <= 0) return false;
    // Normalising keeps diagonals from being faster: w and d together give about 0.707 on each
    // axis.
    step = glm::normalize(step) * double(demo_WASDspeed) * double(dt);
    GeoCoordinate moved = to_geo(to_world(*currentLocation) + step);
    moved.altitude = currentLocation->altitude;
    moved.update_time = currentLocation->update_time;
    // A new record is made instead of changing the old one, so a listener that kept the earlier
    // pointer still sees the earlier position.
    currentLocation = std::make_shared<GeoCoordinate>(moved);
    AnnounceLocation();
    return true;
}

void LocationBase::UpdateMotionState(const GeoCoordinate& fix) {
    MotionState next = MotionState::Idle;
    bool repeated = !lastLocations.empty() && lastLocations.back().latitude == fix.latitude &&
                    lastLocations.back().longitude == fix.longitude;
    // A fix at the last stored position is not added and leaves the state at Idle.
    if (!repeated) {
        lastLocations.push_back(fix);
        if (lastLocations.size() > kMotionWindow) lastLocations.erase(lastLocations.begin());
        double path = 0;
        for (std::size_t i = 1; i < lastLocations.size(); ++i)
            path += ground_distance_m(lastLocations[i - 1], lastLocations[i]);
        double span = lastLocations.back().update_time - lastLocations.front().update_time;
        // Ten fixes one second and 2 m apart give a path of 18 m over 9 s, so 2 m/s and Walk. A
        // single fix has a span of 0 and counts as speed 0. Exactly 0.5 is Walk and exactly 3.0 is
        // Run.
        currentSpeed = span > 0 ? static_cast<float>(path / span) : 0.0f;
        next = currentSpeed < 0.5f   ? MotionState::Idle
               : currentSpeed < 3.0f ? MotionState::Walk
                                     : MotionState::Run;
    }
    if (next != currentMotionState) {
        // Stored before the event, so a handler that reads currentMotionState gets the new value.
        currentMotionState = next;
        OnMotionStateChanged.raise(next);
    }
}

}  // namespace map
