// WorldProjection: converts between geographic coordinates and world positions around an origin.
//
// The origin's coordinate is world position (0, 0, 0); x grows east, z north, y up, and one metre
// spans `world_scale` units. Distances are true metres at the origin's latitude (the Mercator
// scale there is divided out), which is what the game needs within a few kilometres of it. East
// and west are taken the short way round, so the world runs on across the antimeridian. The
// location feed re-bases it when the origin moves; tile building takes a copy. Any thread; a
// copy per thread.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "map/geo_coordinate.h"
#include "map/tile_id.h"

namespace map {

class WorldProjection {
  public:
    explicit WorldProjection(GeoCoordinate origin = {}, double world_scale = 1.0);

    void rebase(const GeoCoordinate& origin);  // the new origin becomes (0, 0, 0)

    glm::dvec3 to_world(const GeoCoordinate& c) const;
    GeoCoordinate to_geo(const glm::dvec3& world) const;  // update_time is left 0
    glm::dvec3 tile_center_world(const TileId& tile) const;

    // World units per projected Mercator metre; tile meshes scale their local offsets by it so
    // that they line up with to_world().
    double units_per_mercator_metre() const { return units_per_mercator_; }

    const GeoCoordinate& origin() const { return origin_; }
    double world_scale() const { return world_scale_; }

  private:
    GeoCoordinate origin_;
    double world_scale_;
    glm::dvec2 origin_mercator_{};
    double units_per_mercator_ = 1.0;
};

}  // namespace map
