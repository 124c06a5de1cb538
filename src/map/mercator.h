// Web Mercator: geographic coordinates to projected metres and to tiles of a zoom level.
//
// Projected metres grow east (x) and north (y); at the equator one projected metre is one metre on
// the ground, elsewhere a ground metre spans 1 / cos(latitude) projected metres. Any thread.
#pragma once

#include <glm/vec2.hpp>

#include "map/geo_coordinate.h"
#include "map/tile_id.h"

namespace map {

constexpr double kEarthRadius = 6378137.0;              // metres, the sphere of Web Mercator
constexpr double kMaxMercatorLatitude = 85.0511287798;  // degrees; the square world's edge

struct MercatorBounds {
    glm::dvec2 min;  // south-west corner, projected metres
    glm::dvec2 max;  // north-east corner
};

glm::dvec2 to_mercator(double latitude, double longitude);  // latitude clamped to the square
GeoCoordinate from_mercator(glm::dvec2 metres);             // longitude wrapped into -180..180
// An eastward distance in projected metres taken the short way round the globe, so two points
// either side of the antimeridian are close: within half the world's width.
double shortest_east_offset(double dx);
double mercator_metres_per_metre(double latitude);  // 1 / cos(latitude)
double tile_side_metres(int zoom);                  // projected metres across one tile

TileId tile_at(double latitude, double longitude, int zoom);  // the tile containing the point
GeoCoordinate tile_center(const TileId& tile);                // altitude 0
MercatorBounds tile_bounds(const TileId& tile);

}  // namespace map
