#include "map/mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace map {
namespace {

constexpr double kHalfWorld = std::numbers::pi * kEarthRadius;  // projected metres, centre to edge

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

glm::dvec2 to_mercator(double latitude, double longitude) {
    const double lat = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double x = kEarthRadius * radians(std::remainder(longitude, 360.0));
    const double y = kEarthRadius * std::log(std::tan(std::numbers::pi / 4.0 + radians(lat) / 2.0));
    return {x, y};
}

GeoCoordinate from_mercator(glm::dvec2 metres) {
    GeoCoordinate c;
    // Past either edge of the square world is the other side of the antimeridian; rounding
    // must not leave a longitude a hair beyond 180.
    c.longitude = std::remainder(degrees(metres.x / kEarthRadius), 360.0);
    c.latitude =
        degrees(2.0 * std::atan(std::exp(metres.y / kEarthRadius)) - std::numbers::pi / 2.0);
    return c;
}

double shortest_east_offset(double dx) {
    return std::remainder(dx, 2.0 * kHalfWorld);
}

double mercator_metres_per_metre(double latitude) {
    const double lat = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    return 1.0 / std::cos(radians(lat));
}

double tile_side_metres(int zoom) {
    return 2.0 * kHalfWorld / std::ldexp(1.0, zoom);
}

TileId tile_at(double latitude, double longitude, int zoom) {
    zoom = std::clamp(zoom, 0, kMaxZoom);
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        // A broken fix must not turn into an undefined tile index; it lands on null island.
        engine::Log::warning("[Map] no tile for a position that is not a number");
        latitude = 0.0;
        longitude = 0.0;
    }
    longitude = std::remainder(longitude, 360.0);  // 190 east is 170 west
    const glm::dvec2 m = to_mercator(latitude, longitude);
    const double side = tile_side_metres(zoom);
    const double n = std::ldexp(1.0, zoom);
    auto index = [n](double v) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, n - 1.0));
    };
    return TileId{index((m.x + kHalfWorld) / side), index((kHalfWorld - m.y) / side), zoom};
}

MercatorBounds tile_bounds(const TileId& tile) {
    const double side = tile_side_metres(tile.z);
    const double west = -kHalfWorld + tile.x * side;
    const double north = kHalfWorld - tile.y * side;
    return {{west, north - side}, {west + side, north}};
}

GeoCoordinate tile_center(const TileId& tile) {
    const MercatorBounds b = tile_bounds(tile);
    return from_mercator((b.min + b.max) * 0.5);
}

}  // namespace map
