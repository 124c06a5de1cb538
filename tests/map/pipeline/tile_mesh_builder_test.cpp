// Mesh building: what each layer becomes, where it lies and which way it faces.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>

#include "engine/log.h"
#include "map/map_palette.h"
#include "map/mercator.h"
#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/test_files.h"

namespace map {
namespace {

// Runs small hand-made tiles and real ones through build_tile_mesh and checks the triangles,
// heights, colours and points of interest that come out. Most tests describe features as Items,
// have tile_of turn them into a one-layer tile, and build it with projection(), whose origin is
// the centre of this tile. The mesh comes back as one buffer per MeshLayer, with positions
// measured from the tile's centre: x grows to the east, y upwards and z to the north. Expected
// numbers are worked out from tile units, 4096 to a side, and from the projection's scale.
const TileId kTile{10477, 25332, 16};

// One feature. For a polygon the first part is the outer ring and later ones are holes; for a line
// each part is a separate run.
struct Item {
    GeomType type;
    std::vector<std::pair<std::string, Value>> props;
    std::vector<std::vector<TilePoint>> parts;
};

VectorTile tile_of(const std::string& layer, const std::vector<Item>& items) {
    LayerBuilder b(layer);
    // Ids count up from 1 in the order of the items; the points of interest test relies on the
    // first being 1.
    std::uint64_t id = 1;
    for (const Item& item : items) {
        b.begin_feature(item.type, id++);
        for (const auto& [k, v] : item.props) b.add_property(k, v);
        // Only polygon parts are marked closed.
        for (const auto& p : item.parts) b.add_part(p, item.type == GeomType::Polygon);
        b.end_feature();
    }
    VectorTile t;
    t.layers.push_back(b.finish());
    return t;
}

// Exterior rings wind clockwise on screen (tile y points down); holes the other way.
const std::vector<TilePoint> kSquare{{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}};
// Lies wholly inside kSquare and runs the other way round, so it is read as a hole and not as a
// second building.
const std::vector<TilePoint> kCourtyard{{1500, 1500}, {1500, 2500}, {2500, 2500}, {2500, 1500}};

// The scale is world units per metre, so a height of 20 m at scale 2 ends up at 40.
WorldProjection projection(double scale = 1.0) {
    return WorldProjection(tile_center(kTile), scale);
}

// Checks that each triangle's corner order and its first corner's stored normal point to the same
// side.
void expect_faces_agree_with_normals(const TileMesh& mesh) {
    for (std::size_t l = 0; l < kMeshLayerCount; ++l) {
        const MeshBuffer& b = mesh.layers[l];
        // Indices address positions, normals and colours alike, so the arrays must be equally long
        // before any index is followed.
        ASSERT_EQ(b.positions.size(), b.normals.size());
        ASSERT_EQ(b.positions.size(), b.colors.size());
        for (std::size_t t = 0; t < b.indices.size(); t += 3) {
            const glm::vec3 a = b.positions[b.indices[t]];
            const glm::vec3 face =
                glm::cross(b.positions[b.indices[t + 1]] - a, b.positions[b.indices[t + 2]] - a);
            // The small negative margin lets through triangles of almost no area, whose cross
            // product is little more than rounding.
            ASSERT_GE(glm::dot(face, b.normals[b.indices[t]]), -1e-3f)
                << to_string(MeshLayer(l)) << " triangle " << t / 3;
        }
    }
}

// The two heights are given as different value types, and both must be understood. The roof has 8
// corners and one hole, which makes 8 + 2 - 2 = 8 triangles; with 16 for the walls that accounts
// for the whole mesh, so there is no floor.
TEST(TileMeshBuilder, BuildingsStandBetweenTheirHeightsWithWallsFacingOut) {
    const auto tile =
        tile_of("building", {{GeomType::Polygon,
                              {{"height", Value::of_double(20)}, {"min_height", Value::of_uint(5)}},
                              {kSquare, kCourtyard}}});
    const double scale = 2.0;
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection(scale));
    const MeshBuffer& b = mesh.layer(MeshLayer::Buildings);
    // A roof with a hole, four outer and four courtyard walls of two triangles each.
    EXPECT_EQ(b.triangle_count(), 8u + 16u);
    float lowest = 1e9f, highest = -1e9f;
    for (std::size_t i = 0; i < b.positions.size(); ++i) {
        lowest = std::min(lowest, b.positions[i].y);
        highest = std::max(highest, b.positions[i].y);
        // Walls are upright, so their normals have no y part; a roof vertex does.
        if (b.normals[i].y != 0) continue;  // roofs face up; walls are checked below
        const glm::vec2 flat(b.positions[i].x, b.positions[i].z);
        const glm::vec2 normal(b.normals[i].x, b.normals[i].z);
        const float outer_edge = mesh.side * (1000.0f / 4096.0f);  // the square spans +-outer_edge
        // From the tile's centre at 2048, courtyard corners reach at most 548 units along either
        // axis, while outer corners reach at least 952 along one. The limit of 750 parts the two,
        // even though the square is not quite centred.
        const bool courtyard_wall =
            std::max(std::abs(flat.x), std::abs(flat.y)) < outer_edge * 0.75f;
        // From the middle of the building, outer walls face away and courtyard walls towards it.
        EXPECT_EQ(glm::dot(normal, flat) > 0, !courtyard_wall) << flat.x << "," << flat.y;
    }
    // The walls start at min_height, 5 x 2 = 10, rather than on the ground, and end at 20 x 2 =
    // 40.
    EXPECT_FLOAT_EQ(lowest, 5.0f * scale);
    EXPECT_FLOAT_EQ(highest, 20.0f * scale);
    expect_faces_agree_with_normals(mesh);
}

TEST(TileMeshBuilder, BuildingHeightsFallBackSensibly) {
    struct Case {
        std::vector<std::pair<std::string, Value>> props;
        float top;  // metres; 0: no building at all
    };
    // With no height 8 m is used, and four levels make 12 m. A height given as text is parsed. A
    // height of 2 below a min_height of 6 gives 9, three above the base, so the walls never turn
    // upside down. 50000 is held to 1000.
    const std::vector<Case> cases = {
        {{}, 8.0f},
        {{{"levels", Value::of_int(4)}}, 12.0f},
        {{{"height", Value::of_string("15.5")}}, 15.5f},
        {{{"height", Value::of_int(2)}, {"min_height", Value::of_int(6)}}, 9.0f},
        {{{"height", Value::of_int(50000)}}, 1000.0f},
        {{{"underground", Value::of_string("true")}}, 0.0f},
    };
    for (const Case& c : cases) {
        const auto tile = tile_of("building", {{GeomType::Polygon, c.props, {kSquare}}});
        const TileMesh mesh = build_tile_mesh(tile, kTile, projection());
        const MeshBuffer& b = mesh.layer(MeshLayer::Buildings);
        // Starting from 0 makes a mesh without buildings match the expected 0 of the underground
        // case.
        float top = 0;
        for (const auto& p : b.positions) top = std::max(top, p.y);
        EXPECT_FLOAT_EQ(top, c.top) << c.props.size();
    }
}

TEST(TileMeshBuilder, RoadsAreRibbonsAsWideAsTheirClass) {
    const auto tile = tile_of(
        "road",
        {{GeomType::LineString,
          {{"class", Value::of_string("street")}},
          {{{0, 2048}, {4096, 2048}}}},
         {GeomType::LineString,
          {{"class", Value::of_string("primary")}, {"structure", Value::of_string("tunnel")}},
          {{{2048, 0}, {2048, 4096}}}}});
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection(1.5));
    const MeshBuffer& roads = mesh.layer(MeshLayer::Roads);
    // One segment gives one quad, so a tunnel that was drawn would make it four triangles.
    ASSERT_EQ(roads.triangle_count(), 2u) << "the tunnel is not drawn";
    // The street runs along tile y 2048, the middle of the tile, where z is 0. Each vertex's
    // distance from there is therefore half the width: 5 m, or 7.5 at scale 1.5.
    for (const auto& p : roads.positions) EXPECT_NEAR(std::abs(p.z), 5.0f * 1.5f, 1e-3f);
}

// The area the landuse layer's triangles cover, in square tile units.
double landuse_area(const TileMesh& mesh) {
    const MeshBuffer& b = mesh.layer(MeshLayer::Landuse);
    double area = 0;
    for (std::size_t t = 0; t < b.indices.size(); t += 3) {
        const glm::vec3 a = b.positions[b.indices[t]];
        // Half the length of the cross product is the triangle's area without a sign, so
        // overlapping triangles add up instead of cancelling and would show as too much area.
        area += glm::length(glm::cross(b.positions[b.indices[t + 1]] - a,
                                       b.positions[b.indices[t + 2]] - a)) /
                2;
    }
    // World length of one tile unit; it is divided out twice because an area scales with its
    // square.
    const double unit = mesh.side / 4096.0;
    return area / (unit * unit);
}

TEST(TileMeshBuilder, AreasCoverTheirPolygonMinusHoles) {
    const auto tile = tile_of(
        "landuse",
        {{GeomType::Polygon, {{"class", Value::of_string("park")}}, {kSquare, kCourtyard}}});
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection());
    // 4000000 - 1000000 = 3000000 square units; the margin of 20 is there for float rounding.
    EXPECT_NEAR(landuse_area(mesh), 2000.0 * 2000.0 - 1000.0 * 1000.0, 20.0);
    // The ground is a plain quad under the whole tile, whatever the layers hold.
    EXPECT_EQ(mesh.layer(MeshLayer::Ground).triangle_count(), 2u);
}

// A park with a grid of ponds cut out: a thousand holes are built exactly; one more than the
// builder takes (bridging each hole walks the whole polygon) and the polygon is left out with
// a line saying so, rather than taking seconds.
TEST(TileMeshBuilder, PolygonsOfTooManyHolesAreLeftOut) {
    // This setting outlasts the test, so it is put back at the end. Keep to EXPECT in between: a
    // failed ASSERT would return with the log still silent.
    engine::Log::set_stderr_enabled(false);
    for (const int holes : {1024, 1025}) {
        std::vector<std::vector<TilePoint>> rings{kSquare};
        for (int k = 0; k < holes; ++k) {
            // Places 33 holes to a row, 60 units apart. The last of 1025, k = 1024, is at row 31,
            // column 1, or (1070, 2870), so all of them stay inside kSquare without touching.
            const int x = 1010 + k % 33 * 60, y = 1010 + k / 33 * 60;
            // Wound against kSquare, as a hole must be; each takes away 20 x 20 = 400 square
            // units.
            rings.push_back({{x, y}, {x, y + 20}, {x + 20, y + 20}, {x + 20, y}});
        }
        engine::Log::clear_recent();
        const auto tile =
            tile_of("landuse", {{GeomType::Polygon, {{"class", Value::of_string("park")}}, rings}});
        const TileMesh mesh = build_tile_mesh(tile, kTile, projection());
        const bool built = holes <= 1024;
        // For 1024 holes this is 4000000 - 409600 = 3590400. The margin of 20 is far below the 400
        // of one hole, so a single hole filled in by mistake would fail.
        EXPECT_NEAR(landuse_area(mesh), built ? 2000.0 * 2000.0 - holes * 400.0 : 0.0, 20.0)
            << holes;
        EXPECT_EQ(engine::Log::contains("left out a polygon of 1025 holes"), !built) << holes;
    }
    engine::Log::set_stderr_enabled(true);
}

// The client paints flat layers in triangle order without a depth test, so overlapping areas
// and crossing roads must come in the order of their heights, features of one height in the
// tile's order: landcover under landuse whatever the file's layer order, a later park over an
// earlier school, a primary road over a street.
TEST(TileMeshBuilder, FlatLayersComeInTheOrderOfTheirHeights) {
    // Overlaps kSquare between 2000 and 3000, where the order of painting decides which colour is
    // seen.
    const std::vector<TilePoint> shifted{{2000, 2000}, {3500, 2000}, {3500, 3500}, {2000, 3500}};
    VectorTile tile =
        tile_of("landuse", {{GeomType::Polygon, {{"class", Value::of_string("school")}}, {kSquare}},
                            {GeomType::Polygon, {{"class", Value::of_string("park")}}, {shifted}}});
    VectorTile cover = tile_of(
        "landcover", {{GeomType::Polygon, {{"class", Value::of_string("grass")}}, {kSquare}}});
    VectorTile roads = tile_of("road", {{GeomType::LineString,
                                         {{"class", Value::of_string("primary")}},
                                         {{{2048, 0}, {2048, 4096}}}},
                                        {GeomType::LineString,
                                         {{"class", Value::of_string("street")}},
                                         {{{0, 2048}, {4096, 2048}}}}});
    // Landcover goes in after landuse on purpose: it has to come out first because of its height,
    // not its place in the tile.
    tile.layers.push_back(std::move(cover.layers[0]));
    tile.layers.push_back(std::move(roads.layers[0]));
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection());

    const MeshBuffer& areas = mesh.layer(MeshLayer::Landuse);
    const MeshBuffer& lines = mesh.layer(MeshLayer::Roads);
    // Lists the colours in drawing order, with runs of one colour joined. A colour that came back
    // later would be listed again, so features mixed into each other fail the comparison too. This
    // needs neighbouring features to differ in colour.
    auto colors = [](const MeshBuffer& b) {
        std::vector<Rgba> out;
        for (std::size_t t = 0; t < b.indices.size(); t += 3) {
            Rgba c = b.colors[b.indices[t]];
            if (out.empty() || out.back() != c) out.push_back(c);
        }
        return out;
    };
    EXPECT_EQ(colors(areas),
              (std::vector<Rgba>{area_color("landcover", "grass"), area_color("landuse", "school"),
                                 area_color("landuse", "park")}));
    // The primary road comes first in the tile, yet must be drawn last.
    EXPECT_EQ(colors(lines),
              (std::vector<Rgba>{road_style("street")->color, road_style("primary")->color}));
}

TEST(TileMeshBuilder, PointsOfInterestKeepKindNameAndPlaceInsideTheTile) {
    const auto tile = tile_of(
        "poi_label",
        {{GeomType::Point,
          {{"maki", Value::of_string("cafe")}, {"name", Value::of_string("Blue")}},
          {{{0, 0}}}},
         {GeomType::Point, {{"type", Value::of_string("Park")}}, {{{4095, 4095}}}},
         {GeomType::Point, {{"maki", Value::of_string("shop")}}, {{{-20, 100}, {4096, 5}}}}});
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection());
    // A tile owns positions from 0 up to but not including 4096. That keeps (4095, 4095) and
    // leaves out both points of the third feature, at x = -20 and x = 4096; otherwise they would
    // appear twice along shared edges.
    ASSERT_EQ(mesh.pois.size(), 2u) << "points in the neighbours' buffer are theirs";
    EXPECT_EQ(mesh.pois[0].kind, "cafe");
    EXPECT_EQ(mesh.pois[0].name, "Blue");
    EXPECT_EQ(mesh.pois[0].feature_id, 1u);
    const float half = float(mesh.side / 2);
    EXPECT_NEAR(mesh.pois[0].position.x, -half, 1e-3f) << "tile x 0 is the west edge";
    EXPECT_NEAR(mesh.pois[0].position.z, half, 1e-3f) << "tile y 0 is the north edge";
    // Without "maki" the kind comes from "type", with its capital letter kept.
    EXPECT_EQ(mesh.pois[1].kind, "Park");
}

TEST(TileMeshBuilder, RealTilesLineUpWithWorldPositions) {
    // The origin is one tile west and one south of kTile, so an offset that is lost or applied
    // twice cannot hide behind a zero.
    const WorldProjection p(tile_center({10476, 25333, 16}), 1.0);  // origin on another tile
    const TileMesh mesh = build_tile_mesh(VectorTile{}, kTile, p);
    const MercatorBounds bounds = tile_bounds(kTile);
    // Mesh positions are relative to their own tile's centre, so that centre's world position is
    // taken off before comparing.
    const glm::dvec3 south_west =
        p.to_world(from_mercator(bounds.min)) - p.tile_center_world(kTile);
    // Looks for the nearest vertex, so the test does not depend on the order of the ground's
    // corners.
    float best = 1e9f;
    for (const auto& v : mesh.layer(MeshLayer::Ground).positions) {
        best = std::min(best, glm::length(v - glm::vec3(south_west)));
    }
    EXPECT_LT(best, 1e-3f) << "the ground's south-west corner is the tile's";

    auto sf = decode_tile(map_test::read_file(map_test::sf_tile(5238, 12666)), DecodeMode::Strict);
    ASSERT_TRUE(sf.ok());
    // Zoom 15 here: tiles are twice as wide as at kTile's zoom 16, and the builder must take the
    // size from the id it is given.
    const TileMesh real = build_tile_mesh(*sf, {5238, 12666, 15}, p);
    EXPECT_GT(real.layer(MeshLayer::Buildings).triangle_count(), 10000u);
    EXPECT_GT(real.layer(MeshLayer::Roads).triangle_count(), 100u);
    EXPECT_GT(real.layer(MeshLayer::Landuse).triangle_count(), 10u);
    EXPECT_FALSE(real.pois.empty());
    expect_faces_agree_with_normals(real);
}

TEST(TileMeshBuilder, RoadsAndBuildingsOfThousandsOfPointsBuildWhole) {
    // Far more vertices in one piece than the builder stages at a time.
    constexpr int kPoints = 3000;
    std::vector<TilePoint> road, round_building;
    for (int i = 0; i < kPoints; ++i) {
        // A road winding to and fro in rows of 500 points: its pieces face every way.
        const int row = i / 500, along = i % 500;
        // Even rows run east and odd rows back west: i = 499 is (3493, 300) and i = 500 is (3500,
        // 900). No point repeats its neighbour, so all 2999 segments have a length.
        road.push_back({row % 2 ? 3500 - 7 * along : 7 * along, 300 + 600 * row});
        const double a = 2 * std::numbers::pi * i / kPoints;  // clockwise on screen: exterior
        // Neighbours on the circle are about 3.1 units apart, so rounding to whole units cannot
        // merge two of them and all 3000 edges remain.
        round_building.push_back({2048 + int(std::lround(1500 * std::cos(a))),
                                  2048 + int(std::lround(1500 * std::sin(a)))});
    }
    VectorTile tile =
        tile_of("road", {{GeomType::LineString, {{"class", Value::of_string("street")}}, {road}}});
    tile.layers.push_back(
        tile_of("building", {{GeomType::Polygon, {}, {round_building}}}).layers[0]);
    const TileMesh mesh = build_tile_mesh(tile, kTile, projection());
    // One quad for each of the 2999 segments makes 5998 triangles; bends add none.
    EXPECT_EQ(mesh.layer(MeshLayer::Roads).triangle_count(), 2u * (kPoints - 1));
    EXPECT_EQ(mesh.layer(MeshLayer::Buildings).triangle_count(), (kPoints - 2) + 2u * kPoints)
        << "a roof of n - 2 triangles and a wall quad on every edge";
    for (const MeshBuffer& b : mesh.layers) {
        for (std::uint32_t i : b.indices) ASSERT_LT(i, b.vertex_count());
    }
    expect_faces_agree_with_normals(mesh);
}

TEST(TileMeshBuilder, TilesDecodeAndBuildAlikeOnSeveralThreadsAtOnce) {
    const std::string bytes = map_test::read_file(map_test::sf_tile(5239, 12667));
    const TileId id{5239, 12667, 15};
    // Used by all the threads at once. It only reads bytes and id, and makes its own tile and
    // projection on every call.
    auto build = [&] {
        auto tile = decode_tile(bytes, DecodeMode::Strict);
        EXPECT_TRUE(tile.ok());
        return tile.ok() ? build_tile_mesh(*tile, id, projection()) : TileMesh{};
    };
    const TileMesh alone = build();
    // Sized before the threads start and not resized afterwards, so each thread can write to its
    // own element without a lock.
    std::vector<TileMesh> together(4);
    std::vector<std::thread> threads;
    for (TileMesh& out : together) {
        threads.emplace_back([&] {
            // Each thread builds three times and keeps the last mesh, so anything carried over
            // from one build to the next would show in the comparison.
            for (int i = 0; i < 3; ++i) out = build();
        });
    }
    // The meshes may not be read until their threads have ended.
    for (auto& t : threads) t.join();
    for (const TileMesh& m : together) {
        for (std::size_t l = 0; l < kMeshLayerCount; ++l) {
            // Compared exactly, with no margin: the same input must give the same floats and the
            // same order of vertices on any thread.
            EXPECT_EQ(m.layers[l].positions, alone.layers[l].positions) << l;
            EXPECT_EQ(m.layers[l].indices, alone.layers[l].indices) << l;
        }
        EXPECT_EQ(m.pois.size(), alone.pois.size());
    }
}

TEST(TileMeshBuilder, OddGeometryOfTheConformanceSuiteBuildsWithoutHarm) {
    // Every fixture that decodes, read as each kind of layer the builder draws: huge and
    // overflowing coordinates, clipped squares, unknown geometry types.
    for (const auto& entry :
         std::filesystem::directory_iterator(map_test::fixtures_root() / "fixtures")) {
        auto tile =
            decode_tile(map_test::read_file(entry.path() / "tile.mvt"), DecodeMode::Lenient);
        // Some fixtures are refused even in Lenient mode, and those have no tile to build.
        if (!tile.ok()) continue;
        for (const char* as : {"building", "road", "water", "landuse", "poi_label"}) {
            // The name decides how a layer is built, so renaming every layer sends the same
            // geometry down each path in turn, without decoding again.
            for (Layer& l : tile->layers) l.name = as;
            const TileMesh mesh = build_tile_mesh(*tile, kTile, projection());
            for (const MeshBuffer& b : mesh.layers) {
                for (const auto& p : b.positions) {
                    // One infinite or undefined coordinate is enough to fail, so overflowing input
                    // must be dropped or limited before it gets into a mesh.
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                        << entry.path().filename() << " as " << as;
                }
                for (std::uint32_t i : b.indices) ASSERT_LT(i, b.positions.size());
            }
        }
    }
}

}  // namespace
}  // namespace map
