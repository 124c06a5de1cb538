// Over-zoom: children cut from a parent tile, and the source that serves them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "map/directory_tile_source.h"
#include "map/mercator.h"
#include "map/overzoom_tile_source.h"
#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/pipeline/tile_clipper.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_worker_pool.h"
#include "test_files.h"

namespace map {
namespace {

const TileId kParent{10, 20, 5};

// The order is north-west, north-east, south-west, south-east, since y grows southwards; the tests
// below pick children by these positions.
std::vector<TileId> children(const TileId& t) {
    return {{2 * t.x, 2 * t.y, t.z + 1},
            {2 * t.x + 1, 2 * t.y, t.z + 1},
            {2 * t.x, 2 * t.y + 1, t.z + 1},
            {2 * t.x + 1, 2 * t.y + 1, t.z + 1}};
}

VectorTile one_layer(GeomType type, std::vector<std::vector<TilePoint>> parts, bool closed) {
    LayerBuilder b("shapes");
    // The id and the property are there to be found again in each child, since clipping must carry
    // them over.
    b.begin_feature(type, 42);
    b.add_property("class", Value::of_string("park"));
    for (const auto& p : parts) b.add_part(p, closed);
    b.end_feature();
    VectorTile t;
    t.layers.push_back(b.finish());
    return t;
}

// Rings compare from their smallest point on: clipping may start a ring elsewhere.
std::vector<TilePoint> from_smallest(std::vector<TilePoint> ring) {
    // The smallest point is the topmost, and the leftmost among equals.
    auto smallest = std::min_element(ring.begin(), ring.end(), [](TilePoint a, TilePoint b) {
        return std::pair(a.y, a.x) < std::pair(b.y, b.x);
    });
    // Rotating keeps the direction of travel, so a ring that came back with its winding reversed
    // would still compare as different.
    std::rotate(ring.begin(), smallest, ring.end());
    return ring;
}

std::vector<std::vector<TilePoint>> parts_of(const VectorTile& t) {
    std::vector<std::vector<TilePoint>> out;
    // A child in which nothing remains may have no layer at all.
    if (t.layers.empty()) return out;
    const Layer& l = t.layers[0];
    for (const Feature& f : l.features) {
        for (const auto& part : l.parts_of(f)) {
            const auto pts = l.points_of(part);
            // Copied out of the layer, because callers pass temporary tiles that are gone once
            // this returns.
            out.emplace_back(pts.begin(), pts.end());
        }
    }
    return out;
}

TEST(TileClipper, APolygonCoveringTheParentFillsEveryChild) {
    const VectorTile parent =
        one_layer(GeomType::Polygon, {{{-10, -10}, {4106, -10}, {4106, 4106}, {-10, 4106}}}, true);
    for (const TileId& child : children(kParent)) {
        const VectorTile c = clip_to_descendant(parent, kParent, child);
        const auto rings = parts_of(c);
        ASSERT_EQ(rings.size(), 1u) << child.name();
        // A child shows half the parent's side at twice the scale: for the north-west child 0 to
        // 2048 becomes 0 to 4096. The 10 units by which the ring overhangs the parent are cut
        // away.
        const std::vector<TilePoint> full{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}};
        EXPECT_EQ(from_smallest(rings[0]), full) << child.name();
        EXPECT_EQ(c.layers[0].string_property(c.layers[0].features[0], "class"), "park");
        EXPECT_EQ(c.layers[0].features[0].id, 42u);
    }
}

TEST(TileClipper, ConcaveRingsAndHolesAreCutPerChild) {
    // A "U" open to the north over the western half of the parent, with a hole in its
    // south-west arm. In the north-west child only the two arms' tops remain, as one ring
    // (Sutherland-Hodgman joins them along the edge); the hole lies wholly in the south-west.
    const VectorTile parent = one_layer(GeomType::Polygon,
                                        {{{100, 100},
                                          {900, 100},
                                          {900, 3900},
                                          {1900, 3900},
                                          {1900, 100},
                                          {2000, 100},
                                          {2000, 4000},
                                          {100, 4000}},
                                         {{200, 3000}, {200, 3500}, {700, 3500}, {700, 3000}}},
                                        true);
    const TileId nw = children(kParent)[0];
    const TileId sw = children(kParent)[2];
    // This child begins at x = 2048 in the parent and the shape ends at x = 2000, so nothing of it
    // remains here.
    const TileId se = children(kParent)[3];
    auto north = parts_of(clip_to_descendant(parent, kParent, nw));
    ASSERT_EQ(north.size(), 1u);
    auto south = parts_of(clip_to_descendant(parent, kParent, sw));
    ASSERT_EQ(south.size(), 2u) << "the ring and its hole";
    // For the first corner (200, 3000), doubling gives (400, 6000), and the child's top edge at
    // 4096 is taken off y, leaving 1904.
    const std::vector<TilePoint> hole{{400, 1904}, {400, 2904}, {1400, 2904}, {1400, 1904}};
    EXPECT_EQ(south[1], hole) << "scaled by two and shifted by the child's offset";
    EXPECT_TRUE(parts_of(clip_to_descendant(parent, kParent, se)).empty());
    // Strict decoding refuses malformed geometry, so this checks that the cut rings are still
    // valid in the format. The south-east child, cut down to nothing, has to pass as well.
    for (const TileId& child : children(kParent)) {
        auto encoded_ok = decode_tile(encode_tile(clip_to_descendant(parent, kParent, child)),
                                      DecodeMode::Strict);
        EXPECT_TRUE(encoded_ok.ok()) << child.name() << ": " << encoded_ok.error();
    }
}

TEST(TileClipper, LinesSplitWhereTheyLeaveAndPointsGoToOneChild) {
    // A line that runs west to east across the north half, dips south and comes back.
    const VectorTile line = one_layer(
        GeomType::LineString, {{{100, 1000}, {3000, 1000}, {3000, 3000}, {3500, 1000}}}, false);
    const auto ne = parts_of(clip_to_descendant(line, kParent, children(kParent)[1]));
    ASSERT_EQ(ne.size(), 2u) << "leaves southwards and comes back: two pieces";
    // The line enters at (2048, 1000) in the parent: x less 2048 is 0, and y doubles to 2000.
    EXPECT_EQ(ne[0].front(), (TilePoint{0, 2000}));
    // It leaves at (3000, 2048): (3000 - 2048) * 2 = 1904, on the bottom edge at 4096. The second
    // piece comes back in from (3000, 3000) on the way to (3500, 1000).
    EXPECT_EQ(ne[0].back(), (TilePoint{1904, 4096}));

    // (2048, 2048) is the corner shared by all four children and must be counted once, not four
    // times; (5000, 10) lies outside the parent and belongs to none.
    const VectorTile points =
        one_layer(GeomType::Point, {{{2048, 2048}, {0, 0}, {4095, 4095}, {5000, 10}}}, false);
    std::size_t total = 0;
    for (const TileId& child : children(kParent)) {
        for (const auto& part : parts_of(clip_to_descendant(points, kParent, child))) {
            total += part.size();
        }
    }
    EXPECT_EQ(total, 3u) << "each point inside the parent lands in exactly one child";
}

TEST(OverzoomTileSource, ServesZoom16FromTheZoom15DataAndClimbsWhenItMustGuess) {
    engine::Log::set_stderr_enabled(false);
    auto path = TilePathTemplate::parse((map_test::sf_folder() / "{z}-{x}-{y}.mvt").string());
    auto folder = std::make_shared<DirectoryTileSource>(std::move(path).value());
    auto parent =
        decode_tile(map_test::read_file(map_test::sf_tile(5238, 12666)), DecodeMode::Strict);
    ASSERT_TRUE(parent.ok());
    // Labels sit in the tile's buffer too; only those inside the tile belong to a child.
    const Layer& parent_layer = *parent->layer("poi_label");
    std::size_t parent_pois = 0;
    for (const Feature& f : parent_layer.features) {
        const TilePoint p = parent_layer.points_of(parent_layer.parts_of(f)[0])[0];
        // The lower edges count as inside and 4096 does not, so a label on a shared edge belongs
        // to one tile. The children's total below is held against this count.
        parent_pois += p.x >= 0 && p.y >= 0 && p.x < 4096 && p.y < 4096;
    }

    // The first source is told that the data is at zoom 15; the second is not and has to look
    // upwards for a parent. Both must give the same labels.
    for (auto source : {std::make_shared<OverzoomTileSource>(folder, 15),
                        std::make_shared<OverzoomTileSource>(folder)}) {
        std::size_t pois = 0;
        for (const TileId& child : children({5238, 12666, 15})) {
            // Empty until the callback runs. The assertion right after fetch() therefore also
            // demands that the answer arrives before fetch() returns.
            std::optional<TileData> data;
            source->fetch(child, [&](TileData d) { data = std::move(d); });
            ASSERT_TRUE(data && data->status == FetchStatus::Found) << child.name();
            ASSERT_TRUE(data->decoded) << "a clipped child comes decoded";
            // The clipped child is not encoded yet, so it is written out and read back strictly to
            // show that it makes a valid tile.
            auto tile = decode_tile(encode_tile(*data->decoded), DecodeMode::Strict);
            ASSERT_TRUE(tile.ok()) << child.name() << ": " << tile.error();
            // A child without any label may lack the layer, which counts as zero.
            if (const Layer* l = tile->layer("poi_label")) pois += l->features.size();
        }
        // Equal totals over the four children mean that the cut neither lost a label nor put one
        // into two children.
        EXPECT_EQ(pois, parent_pois);
    }

    // Four levels up at most: zoom 19 still finds zoom 15 data, zoom 20 does not.
    OverzoomTileSource guessing(folder);
    std::optional<TileData> deep;
    // Shifting left by 4 multiplies by 16 and gives the first descendant four levels down;
    // shifting it back leads to tile 5238, 12666 at zoom 15.
    guessing.fetch({5238 << 4, 12666 << 4, 19}, [&](TileData d) { deep = std::move(d); });
    EXPECT_EQ(deep->status, FetchStatus::Found);
    // Five levels below the data, one more than the climb allows, so the same ground is now not
    // found.
    guessing.fetch({5238 << 5, 12666 << 5, 20}, [&](TileData d) { deep = std::move(d); });
    EXPECT_EQ(deep->status, FetchStatus::NotFound);
    engine::Log::set_stderr_enabled(true);
}

// The workers' result against the mesh `b` built here (whose buffers this empties).
void expect_same_meshes(const TileJobResult& r, TileMesh& b, const std::string& what) {
    const TileMesh& a = r.mesh;
    EXPECT_EQ(a.side, b.side) << what;
    // This takes the vertex buffers out of b, so only its side and its points of interest are
    // compared directly.
    const LayerMeshes expected = to_engine_meshes(b);
    for (std::size_t l = 0; l < kMeshLayerCount; ++l) {
        const std::string layer = what + " " + std::string(to_string(static_cast<MeshLayer>(l)));
        // A layer without geometry has no mesh, and both sides must agree on that. ASSERT, because
        // the pointers are followed below; it ends this helper, not the calling test.
        ASSERT_EQ(bool(r.meshes[l]), bool(expected[l])) << layer;
        if (!expected[l]) continue;
        const engine::Mesh& x = *r.meshes[l];
        const engine::Mesh& y = *expected[l];
        // Compared exactly, without a tolerance: the same tile coordinates through the same
        // builder must give the same numbers.
        EXPECT_EQ(x.positions(), y.positions()) << layer;
        EXPECT_EQ(x.normals(), y.normals()) << layer;
        EXPECT_EQ(x.colors(), y.colors()) << layer;
        EXPECT_EQ(x.indices(), y.indices()) << layer;
    }
    // The sizes must match before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(a.pois.size(), b.pois.size()) << what;
    for (std::size_t i = 0; i < a.pois.size(); ++i) {
        EXPECT_EQ(a.pois[i].kind, b.pois[i].kind) << what;
        EXPECT_EQ(a.pois[i].name, b.pois[i].name) << what;
        EXPECT_EQ(a.pois[i].position, b.pois[i].position) << what;
        EXPECT_EQ(a.pois[i].feature_id, b.pois[i].feature_id) << what;
    }
}

// The workers build a clipped child straight from the clipper's output; the meshes must be
// those the child's encoded bytes would have given.
TEST(OverzoomTileSource, WorkersBuildTheSameMeshesAsFromTheEncodedChild) {
    auto path = TilePathTemplate::parse((map_test::sf_folder() / "{z}-{x}-{y}.mvt").string());
    auto folder = std::make_shared<DirectoryTileSource>(std::move(path).value());
    const TileId parent_id{5238, 12666, 15};
    auto parent = decode_tile(map_test::read_file(map_test::sf_tile(parent_id.x, parent_id.y)),
                              DecodeMode::Lenient);
    ASSERT_TRUE(parent.ok());
    // The same projection goes to the pool and to the meshes built here; another origin would
    // shift the positions and make them differ.
    const WorldProjection projection(tile_center(parent_id));

    TileWorkerOptions inline_workers;
    // Without worker threads the results are there for the single poll below, so the test needs no
    // waiting.
    inline_workers.threads = 0;
    TileWorkerPool pool(std::make_shared<OverzoomTileSource>(folder, 15), inline_workers);
    for (const TileId& child : children(parent_id)) ASSERT_TRUE(pool.request(child, projection));
    const auto results = pool.poll(8);
    ASSERT_EQ(results.size(), 4u);
    std::size_t triangles = 0;
    // Each result names its own tile, and the expected mesh is built from that name, so the order
    // of the results does not matter.
    for (const TileJobResult& r : results) {
        ASSERT_EQ(r.status, TileJobStatus::Built) << r.tile.name() << ": " << r.message;
        // The long way round: cut the child, encode it, decode the bytes and build from those,
        // while the workers skip the encoding.
        auto round_trip = decode_tile(encode_tile(clip_to_descendant(*parent, parent_id, r.tile)),
                                      DecodeMode::Lenient, r.tile.name());
        ASSERT_TRUE(round_trip.ok()) << round_trip.error();
        // Not const, because the comparison moves the buffers out of it.
        TileMesh expected = build_tile_mesh(*round_trip, r.tile, projection);
        expect_same_meshes(r, expected, r.tile.name());
        triangles += r.triangle_count();
    }
    // Two empty meshes would also be equal, so the total makes sure that there was something to
    // compare.
    EXPECT_GT(triangles, 1000u) << "real streets and buildings, not empty tiles";
}

}  // namespace
}  // namespace map
