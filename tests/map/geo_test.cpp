// Tile addressing and the conversion between coordinates and world positions.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

#include "map/demo_places.h"
#include "map/mercator.h"
#include "map/world_projection.h"

namespace map {
namespace {

// A name runs x-y-z while a path runs z/x/y, so the two parsers take the same numbers in a
// different order.
TEST(TileId, NamesAndPathsRoundTripAndRejectNonsense) {
    const TileId t{10483, 25332, 16};
    EXPECT_EQ(t.name(), "10483-25332-16");
    EXPECT_EQ(t.path(), "16/10483/25332");
    EXPECT_EQ(TileId::parse_name(t.name()), t);
    EXPECT_EQ(TileId::parse_path(t.path()), t);
    // One level up halves both indices and drops the remainder: 10483 / 2 gives 5241, 25332 / 2
    // gives 12666.
    EXPECT_EQ(t.ancestor(1), (TileId{5241, 12666, 15}));
    // Besides malformed text this holds well-formed numbers out of range: zoom 2 has columns 0 to
    // 3, so 2/4/0 names no tile. The trailing x shows that a number must be read to its end.
    for (const char* bad :
         {"", "1/2", "1/2/3/4", "a/b/c", "2/4/0", "-1/0/0", "31/0/0", "1//1", "15/5238/12666x"}) {
        EXPECT_FALSE(TileId::parse_path(bad).has_value()) << bad;
    }
}

TEST(Mercator, TileOfATileCentreIsThatTile) {
    // Zoom 0 is the one tile of the whole world; 65535 is the last index at zoom 16, so both ends
    // of each axis are tried.
    for (TileId t : {TileId{0, 0, 0}, TileId{10477, 25332, 16}, TileId{0, 65535, 16},
                     TileId{65535, 0, 16}, TileId{5238, 12666, 15}}) {
        const GeoCoordinate c = tile_center(t);
        EXPECT_EQ(tile_at(c.latitude, c.longitude, t.z), t) << t.name();
    }
    EXPECT_EQ(
        tile_at(kDefaultDemoPlace.coordinate.latitude, kDefaultDemoPlace.coordinate.longitude, 16)
            .name(),
        "10477-25332-16");
    // Beyond the square world the tile index clamps instead of overflowing, longitudes wrap,
    // and a position that is not a number still names a real tile.
    EXPECT_EQ(tile_at(89.9, 179.99, 4), (TileId{15, 0, 4}));
    // Zoom 4 has rows 0 to 15. Latitude -89.9 lies south of the Mercator square and clamps to the
    // last row; longitude -180 is the left edge of column 0.
    EXPECT_EQ(tile_at(-89.9, -180.0, 4), (TileId{0, 15, 4}));
    // 360 - 122.4469 is the same meridian as -122.4469, so it must give the same column.
    EXPECT_EQ(tile_at(37.7699, 360.0 - 122.4469, 16), (TileId{10477, 25332, 16}));
    EXPECT_TRUE(tile_at(std::nan(""), 1.0, 16).valid());
    EXPECT_TRUE(tile_at(1.0, INFINITY, 16).valid());
}

TEST(DemoPlaces, EveryPlaceHasItsZoom16WindowInTheShippedData) {
    for (const DemoPlace& place : demo_places()) {
        const TileId t = tile_at(place.coordinate.latitude, place.coordinate.longitude, 16);
        // The data covers zoom 15 tiles x 5237-5239, y 12665-12667.
        EXPECT_GE(t.x - 2, 5237 * 2) << place.name;
        // Zoom 15 column 5239 covers zoom 16 columns 10478 and 10479, hence the + 1. With two
        // tiles on either side of the place, its own column has to be 10476 or 10477.
        EXPECT_LE(t.x + 2, 5239 * 2 + 1) << place.name;
        EXPECT_GE(t.y - 2, 12665 * 2) << place.name;
        EXPECT_LE(t.y + 2, 12667 * 2 + 1) << place.name;
        EXPECT_EQ(find_demo_place(place.name)->coordinate, place.coordinate);
    }
    EXPECT_FALSE(find_demo_place("Atlantis").has_value());
}

// A coordinate `east` and `north` metres from `from` on the sphere (small offsets).
GeoCoordinate offset(const GeoCoordinate& from, double east, double north) {
    // Degrees of latitude for one metre along a meridian.
    const double deg = 180.0 / std::numbers::pi / kEarthRadius;
    GeoCoordinate c = from;
    c.latitude += north * deg;
    // Circles of latitude shrink with the cosine, so the same metres span more degrees of
    // longitude: twice as many at 60 degrees.
    c.longitude += east * deg / std::cos(from.latitude * std::numbers::pi / 180.0);
    return c;
}

TEST(WorldProjection, OneMetreIsOneMetreTimesTheScaleAtTheOrigin) {
    const GeoCoordinate origin = tile_center(TileId{10477, 25332, 16});
    for (double scale : {1.0, 2.5}) {
        WorldProjection p(origin, scale);
        EXPECT_NEAR(glm::length(p.to_world(origin)), 0.0, 1e-9);
        const glm::dvec3 east = p.to_world(offset(origin, 300.0, 0.0));
        EXPECT_NEAR(east.x, 300.0 * scale, 0.05 * scale);
        // A step due east keeps the latitude, so z must not move at all.
        EXPECT_NEAR(east.z, 0.0, 1e-6);
        const glm::dvec3 north = p.to_world(offset(origin, 0.0, 300.0));
        // Mercator stretches more towards the pole, so 300 m north comes out a few millimetres
        // long; the tolerance leaves room for that.
        EXPECT_NEAR(north.z, 300.0 * scale, 0.05 * scale);
        GeoCoordinate high = origin;
        high.altitude = 12.0;
        EXPECT_NEAR(p.to_world(high).y, 12.0 * scale, 1e-9);

        // The way back has to undo the scale on height as well: at 2.5 units per metre, 7.0 units
        // are 2.8 m of altitude.
        const GeoCoordinate back = p.to_geo({-1234.5, 7.0, 987.25});
        const glm::dvec3 again = p.to_world(back);
        EXPECT_NEAR(again.x, -1234.5, 1e-6);
        EXPECT_NEAR(again.y, 7.0, 1e-9);
        EXPECT_NEAR(again.z, 987.25, 1e-6);
    }
}

TEST(WorldProjection, EastAndWestRunOnAcrossTheAntimeridian) {
    const GeoCoordinate origin{10.0, 179.999};
    WorldProjection p(origin);
    // Ground metres in one degree of longitude at this latitude: the Mercator length divided by
    // the local stretch.
    const double degree_metres =
        kEarthRadius * std::numbers::pi / 180.0 / mercator_metres_per_metre(origin.latitude);
    // -179.999 is the same meridian as 180.001, 0.002 degrees east of the origin. Plain
    // subtraction would put it almost a whole turn to the west.
    EXPECT_NEAR(p.to_world({10.0, -179.999}).x, 0.002 * degree_metres, 1e-3);
    EXPECT_NEAR(p.to_world({10.0, 179.998}).x, -0.001 * degree_metres, 1e-3);
    // A step east over the line comes back as a longitude on the globe, near the line.
    for (double east : {0.0, 50.0, 500.0}) {
        // The origin is 0.001 degrees short of the line, so an east of 0 lands on it and the other
        // two lie 50 m and 500 m beyond.
        const GeoCoordinate there = p.to_geo({east + 0.001 * degree_metres, 0, 0});
        EXPECT_GE(there.longitude, -180.0) << east;
        EXPECT_LE(there.longitude, 180.0) << east;
        EXPECT_NEAR(p.to_world(there).x, east + 0.001 * degree_metres, 1e-6) << east;
    }
    // On the line itself 180 and -180 are both right, so only the size is checked.
    const GeoCoordinate on_the_line = WorldProjection({10.0, 180.0}).to_geo({0, 0, 0});
    EXPECT_LE(std::abs(on_the_line.longitude), 180.0);
}

TEST(WorldProjection, RebasingMovesTheNewOriginTileToZero) {
    WorldProjection p(tile_center(TileId{10477, 25332, 16}));
    // Two columns east and one row north of the first origin.
    const TileId next{10479, 25331, 16};
    const glm::dvec3 before = p.tile_center_world(next);
    EXPECT_GT(before.x, 0.0);
    EXPECT_GT(before.z, 0.0) << "a smaller tile y lies further north";
    p.rebase(tile_center(next));
    EXPECT_NEAR(glm::length(p.tile_center_world(next)), 0.0, 1e-9);
    // Neighbouring tile centres sit one tile side apart in world units.
    const double side = tile_side_metres(16) * p.units_per_mercator_metre();
    // One column east of the new origin in the same row, so x alone is the distance between the
    // two centres.
    EXPECT_NEAR(p.tile_center_world(TileId{10480, 25331, 16}).x, side, 1e-6);
    // The Earth's girth over 65536 tiles is about 611.5 Mercator metres, and the cosine of the
    // latitude, about 0.79, brings that to some 483.
    EXPECT_NEAR(side, 483.5, 1.0) << "a zoom 16 tile in San Francisco is about 480 m wide";
}

}  // namespace
}  // namespace map
