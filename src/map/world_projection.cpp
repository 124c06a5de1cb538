/*
 * Converts both ways through Mercator space: positions are taken relative to the projected origin,
 * then scaled to world units. Both directions rely on the values cached by rebase().
 */
#include "map/world_projection.h"

#include "engine/log.h"
#include "map/mercator.h"

namespace map {

WorldProjection::WorldProjection(GeoCoordinate origin, double world_scale)
    : world_scale_(world_scale) {
    if (!(world_scale_ > 0.0)) {  // also catches NaN; a zero scale would collapse the world
        engine::Log::error("[Map] world scale must be positive, using 1");
        world_scale_ = 1.0;
    }
    // Must follow the scale check, because rebase() derives the cached factor from world_scale_.
    rebase(origin);
}

void WorldProjection::rebase(const GeoCoordinate& origin) {
    origin_ = origin;
    origin_mercator_ = to_mercator(origin.latitude, origin.longitude);
    // Mercator stretches lengths away from the equator; at latitude 60 by about 2, so a world
    // scale of 1 gives about 0.5 units per projected metre.
    units_per_mercator_ = world_scale_ / mercator_metres_per_metre(origin.latitude);
}

glm::dvec3 WorldProjection::to_world(const GeoCoordinate& c) const {
    glm::dvec2 offset = to_mercator(c.latitude, c.longitude) - origin_mercator_;
    offset.x = shortest_east_offset(offset.x);
    offset *= units_per_mercator_;
    // Altitude is not stretched by the projection, so it takes the plain world scale.
    return {offset.x, (c.altitude - origin_.altitude) * world_scale_, offset.y};
}

GeoCoordinate WorldProjection::to_geo(const glm::dvec3& world) const {
    GeoCoordinate c =
        from_mercator(origin_mercator_ + glm::dvec2(world.x, world.z) / units_per_mercator_);
    c.altitude = origin_.altitude + world.y / world_scale_;
    return c;
}

glm::dvec3 WorldProjection::tile_center_world(const TileId& tile) const {
    return to_world(tile_center(tile));
}

}  // namespace map
