// Decoder behaviour beyond the conformance suite: real tiles, round trips through the encoder,
// gzip, lenient recovery and robustness against damaged bytes.
#include <gtest/gtest.h>

#include <protozero/buffer_string.hpp>
#include <protozero/pbf_writer.hpp>
#include <protozero/varint.hpp>

#include "engine/log.h"
#include "map/dense_tile.h"
#include "map/gzip.h"
#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/test_files.h"
#include "support/muted_log_test.h"

namespace map {
namespace {

using MvtDecoder = test_support::MutedLogTest;

// Covers a three by three block of real tiles. Strict mode fails a tile on one broken feature, so
// a pass means the decoder found nothing to refuse in them. The four named layers must also hold
// features, so a decode that quietly came back empty would not pass.
TEST_F(MvtDecoder, EverySanFranciscoTileDecodesStrictly) {
    for (int x = 5237; x <= 5239; ++x) {
        for (int y = 12665; y <= 12667; ++y) {
            auto tile =
                decode_tile(map_test::read_file(map_test::sf_tile(x, y)), DecodeMode::Strict);
            ASSERT_TRUE(tile.ok()) << x << "/" << y << ": " << tile.error();
            for (const char* name : {"building", "road", "landuse", "poi_label"}) {
                const Layer* layer = tile->layer(name);
                ASSERT_NE(layer, nullptr) << name;
                EXPECT_FALSE(layer->features.empty()) << name;
            }
        }
    }
}

// Builds the round-trip input with one property of each value type and one feature of each
// geometry type. Strict decoding must accept the result, so a change here has to keep it well
// formed: rings need their winding, lines at least two points and no ring may repeat a point in a
// row.
VectorTile sample_tile() {
    LayerBuilder b("sample");
    b.begin_feature(GeomType::Point, 7);
    b.add_property("s", Value::of_string("text"));
    b.add_property("f", Value::of_float(1.5f));
    b.add_property("d", Value::of_double(-2.25));
    b.add_property("i", Value::of_int(-40));
    b.add_property("u", Value::of_uint(1ull << 40));
    b.add_property("z", Value::of_sint(-3));
    b.add_property("b", Value::of_bool(true));
    // Both points lie partly or wholly outside 0 to 4096, one of them negative, so the trip also
    // covers signed coordinates and tile overhang.
    const TilePoint points[] = {{-10, 5}, {4100, 4100}};
    b.add_part(points);
    b.end_feature();
    // No id is given here, so the decoded feature must come back with an empty id and not with 0.
    b.begin_feature(GeomType::LineString);
    const TilePoint line[] = {{0, 0}, {100, 0}, {100, 100}};
    b.add_part(line);
    // A second part in the same feature. Coordinates are stored as steps from the last point, so
    // the encoder has to step from (100, 100) back to (-10, 5) rather than start again from the
    // origin.
    b.add_part(points);
    b.end_feature();
    b.begin_feature(GeomType::Polygon, 9);
    const TilePoint outer[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Runs the opposite way round to the outer ring. Winding is what marks a ring as a hole in
    // this format, so listing these corners in the outer ring's order would make it a second outer
    // ring.
    const TilePoint hole[] = {{2, 2}, {2, 8}, {8, 8}, {8, 2}};
    b.add_part(outer, true);
    b.add_part(hole, true);
    b.end_feature();
    VectorTile tile;
    tile.layers.push_back(b.finish());
    return tile;
}

TEST_F(MvtDecoder, EncodedTilesDecodeToTheSameContent) {
    const VectorTile original = sample_tile();
    auto decoded = decode_tile(encode_tile(original), DecodeMode::Strict);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(decoded->layers.size(), 1u);
    const Layer& a = original.layers[0];
    const Layer& b = decoded->layers[0];
    EXPECT_EQ(b.name, "sample");
    // Keys, values, tags and points are compared as whole arrays, so their order must survive as
    // well. Tags are indexes into keys and values, and a reordered table would change what they
    // refer to.
    EXPECT_EQ(b.keys, a.keys);
    EXPECT_EQ(b.values, a.values);
    EXPECT_EQ(b.tags, a.tags);
    EXPECT_EQ(b.points, a.points);
    ASSERT_EQ(b.features.size(), 3u);
    EXPECT_EQ(b.features[0].id, 7u);
    EXPECT_FALSE(b.features[1].id.has_value());
    EXPECT_EQ(b.parts_of(b.features[1]).size(), 2u);
    EXPECT_TRUE(b.parts_of(b.features[2])[1].closed);
    // 2^40 does not fit in 32 bits, so a value cut to that width on the way would show here.
    EXPECT_EQ(b.property(b.features[0], "u")->uint_value(), 1ull << 40);
    EXPECT_EQ(b.property(b.features[0], "z")->int_value(), -3);
}

TEST_F(MvtDecoder, AHugeHonestMultiPointDecodes) {
    LayerBuilder b("many");
    b.begin_feature(GeomType::Point);
    std::vector<TilePoint> points;
    // Lays the points out in rows of 4096, so no two are alike: the last, i = 199999, is (3391,
    // 48). The total of 200000 stays below the 262144 points one feature may have, and the claimed
    // count is matched by real data.
    for (int i = 0; i < 200000; ++i) points.push_back({i % 4096, i / 4096});
    b.add_part(points);
    b.end_feature();
    VectorTile tile;
    tile.layers.push_back(b.finish());
    auto decoded = decode_tile(encode_tile(tile), DecodeMode::Strict);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->layers[0].points.size(), points.size());
}

// A few kilobytes can unpack into millions of points, more than any map could build in time:
// a tile over the cap fails in both modes, a feature over its cap is dropped (and said so)
// when lenient, and tiles right at the caps decode.
TEST_F(MvtDecoder, PointCapsRefuseOvergrownTilesAndFeatures) {
    const int feature_cap = int(kMaxFeaturePoints);
    struct Case {
        int features, points;
        const char* lenient_error;  // null: decodes, keeping the features under the cap
        int kept;
    };
    // With a feature cap of 262144 and a tile cap of 524288, two features at the cap fill the tile
    // exactly and pass. Three of 262134 are each allowed but total 786402, so the tile fails. Two
    // of 262145 are each dropped; together they would exceed the tile cap, yet the lenient decode
    // must succeed, so dropped features may not count towards it.
    for (const Case& c :
         {Case{2, feature_cap, nullptr, 2}, Case{3, feature_cap - 10, "more than 524288 points", 0},
          Case{2, feature_cap + 1, nullptr, 0}}) {
        const std::string bytes = map_test::dense_tile(c.features, c.points);
        EXPECT_LT(bytes.size(), 64u << 10) << "small on the wire";
        // The log check below looks for a message that an earlier case may have left behind, so
        // each case starts with an empty record.
        engine::Log::clear_recent();
        auto lenient = decode_tile(bytes, DecodeMode::Lenient, "16/1/2");
        const std::string label = std::to_string(c.features) + " x " + std::to_string(c.points);
        if (c.lenient_error) {
            ASSERT_FALSE(lenient.ok()) << label;
            EXPECT_NE(lenient.error().find(c.lenient_error), std::string::npos) << lenient.error();
            EXPECT_FALSE(decode_tile(bytes, DecodeMode::Strict).ok()) << label;
            continue;
        }
        ASSERT_TRUE(lenient.ok()) << label << ": " << lenient.error();
        // The layer itself remains even when each of its features was dropped, which is why at(0)
        // is valid with zero kept.
        EXPECT_EQ(int(lenient->layers.at(0).features.size()), c.kept) << label;
        const bool dropped = c.kept < c.features;
        EXPECT_EQ(engine::Log::contains("more than the 262144 one feature may have"), dropped)
            << label;
        EXPECT_EQ(decode_tile(bytes, DecodeMode::Strict).ok(), !dropped) << label;
    }
}

TEST_F(MvtDecoder, GzippedTilesDecodeLikePlainOnes) {
    const std::string plain = map_test::read_file(map_test::sf_tile(5238, 12666));
    const std::string packed = gzip(plain);
    ASSERT_TRUE(is_gzip(packed));
    auto a = decode_tile(plain, DecodeMode::Strict);
    auto b = decode_tile(packed, DecodeMode::Strict);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a->layers.size(), b->layers.size());
    for (std::size_t i = 0; i < a->layers.size(); ++i) {
        EXPECT_EQ(a->layers[i].points, b->layers[i].points);
    }

    // Half a gzip stream is refused even in lenient mode: leniency applies to broken layers and
    // features, not to a damaged wrapper around the whole tile.
    EXPECT_FALSE(decode_tile(packed.substr(0, packed.size() / 2), DecodeMode::Lenient).ok());
    EXPECT_FALSE(gunzip(packed, plain.size() - 1).ok()) << "the size cap must hold";
    // The cap is inclusive: output of exactly the allowed size passes, and one byte less of
    // allowance fails.
    EXPECT_TRUE(gunzip(packed, plain.size()).ok());
}

// A layer written by hand, so that one feature can be broken on purpose.
std::string layer_with_broken_feature() {
    std::string out;
    protozero::pbf_writer tile(out);
    protozero::pbf_writer layer(tile, 3);
    layer.add_uint32(15, 2);
    layer.add_string(1, "road");
    // 9 is one MoveTo and 10 one LineTo; the parameters are zigzag coded, so 2 means +1 and 8
    // means +4. The line runs from (1, 1) to (5, 5).
    const std::uint32_t good[] = {9, 2, 2, 10, 8, 8};  // MoveTo, LineTo
    const std::uint32_t broken[] = {15, 9, 2, 2};      // starts with ClosePath
    // The broken feature sits between the good ones, so the decoder has to carry on after it and
    // not merely keep what came before.
    for (const auto* geometry : {good, broken, good}) {
        protozero::pbf_writer f(layer, 2);
        f.add_enum(3, 2);
        // The arrays have decayed to pointers and lost their lengths, so the address tells which
        // count applies. Changing either array means changing the 4 or the 6 too.
        f.add_packed_uint32(4, geometry, geometry + (geometry == broken ? 4 : 6));
    }
    layer.add_uint32(5, 4096);
    return out;
}

TEST_F(MvtDecoder, LenientModeSkipsABrokenFeatureAndSaysSoOnce) {
    const std::string bytes = layer_with_broken_feature();
    EXPECT_FALSE(decode_tile(bytes, DecodeMode::Strict).ok());
    auto tile = decode_tile(bytes, DecodeMode::Lenient, "1-2-3");
    ASSERT_TRUE(tile.ok());
    const Layer& road = tile->layers.at(0);
    ASSERT_EQ(road.features.size(), 2u);
    EXPECT_EQ(road.points.size(), 4u) << "the broken feature's points must be rolled back";
    // The second kept line must start at index 2, directly after the two points of the first.
    EXPECT_EQ(road.parts_of(road.features[1])[0].first, 2u);
    EXPECT_EQ(engine::Log::count("tile 1-2-3: skipped 0 broken layers and 1 broken features"), 1u);
}

// One layer of one feature whose geometry is the given command integers, as varints; `cut`
// drops that many bytes from the end of the geometry.
std::string tile_with_geometry(GeomType type, const std::vector<std::uint32_t>& commands,
                               std::size_t cut = 0) {
    std::string geometry;
    for (std::uint32_t c : commands) protozero::add_varint_to_buffer(&geometry, c);
    // Cuts encoded bytes, not command integers, so the geometry can end in the middle of a varint.
    // A cut longer than the geometry would wrap the unsigned size.
    geometry.resize(geometry.size() - cut);
    std::string out;
    protozero::pbf_writer tile(out);
    protozero::pbf_writer layer(tile, 3);
    layer.add_uint32(15, 2);
    layer.add_string(1, "shapes");
    {
        protozero::pbf_writer f(layer, 2);
        f.add_enum(3, static_cast<int>(type));
        // Written as a string because a packed field has the same length-prefixed form on the
        // wire, and this way the bytes go in untouched even when they are no longer whole varints.
        f.add_string(4, geometry);
    }
    return out;
}

// The low three bits hold the command and the rest its repeat count: move_to(1) is 9, line_to(3)
// is 26.
constexpr std::uint32_t move_to(std::uint32_t n) {
    return n << 3 | 1;
}
constexpr std::uint32_t line_to(std::uint32_t n) {
    return n << 3 | 2;
}
constexpr std::uint32_t kClose = 1 << 3 | 7;
constexpr std::uint32_t zz(std::int32_t v) {
    return protozero::encode_zigzag32(v);
}

TEST_F(MvtDecoder, GeometryCommandsDecodeByTheFormatWhateverTheirShape) {
    using Parts = std::vector<std::vector<TilePoint>>;
    // A square from -kFar to kFar: its sides are moves that wrap around 32 bits.
    constexpr std::int32_t kFar = 2'000'000'000;
    // The step of 4000000000 does not fit a signed 32-bit integer and becomes -294967296. Added to
    // -2000000000 it gives -2294967296, which wraps around 32 bits to 2000000000, the far side.
    constexpr auto kWide = static_cast<std::int32_t>(2 * std::uint32_t{kFar});
    const Parts square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    struct Case {
        const char* name;
        GeomType type;
        std::vector<std::uint32_t> commands;
        std::size_t cut;
        bool strict_ok;
        Parts lenient;  // what the lenient decode keeps; empty: the feature is dropped
    };
    // Steps add up from the previous point, even across a second MoveTo: in the line of two runs,
    // (5, 5) plus (0, -5) starts the next run at (5, 0). In the cut ring, 300 takes two varint
    // bytes and the close one, so dropping two bytes leaves half of 300.
    const std::vector<Case> cases = {
        {"a ring of one LineTo",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(3), zz(10), 0, 0, zz(10), zz(-10), 0, kClose},
         0,
         true,
         square},
        {"a ring drawn with two LineTo",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(1), zz(10), 0, line_to(2), 0, zz(10), zz(-10), 0, kClose},
         0,
         true,
         square},
        {"a zero move in a ring",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(4), zz(10), 0, 0, 0, 0, zz(10), zz(-10), 0, kClose},
         0,
         false,
         square},
        {"a first ring wound the other way",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(3), 0, zz(10), zz(10), 0, 0, zz(-10), kClose},
         0,
         false,
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        // Twice its area (3.2e19) is beyond 64-bit integers: only the sum in doubles gets the
        // winding right.
        {"a ring of the widest coordinates",
         GeomType::Polygon,
         {move_to(1), zz(-kFar), zz(-kFar), line_to(3), zz(kWide), 0, 0, zz(kWide), zz(-kWide), 0,
          kClose},
         0,
         true,
         {{{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}}}},
        {"a ring of the widest coordinates wound the other way",
         GeomType::Polygon,
         {move_to(1), zz(-kFar), zz(-kFar), line_to(3), 0, zz(kWide), zz(kWide), 0, 0, zz(-kWide),
          kClose},
         0,
         false,
         {{{-kFar, -kFar}, {-kFar, kFar}, {kFar, kFar}, {kFar, -kFar}}}},
        {"a ring of two points",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(1), zz(10), 0, kClose},
         0,
         false,
         {}},
        {"a ring cut inside a varint",
         GeomType::Polygon,
         {move_to(1), 0, 0, line_to(3), zz(10), 0, 0, zz(10), zz(-10), 300, kClose},
         2,
         false,
         {}},
        {"a line of two runs",
         GeomType::LineString,
         {move_to(1), 0, 0, line_to(1), zz(5), zz(5), move_to(1), 0, zz(-5), line_to(1), zz(-5), 0},
         0,
         true,
         {{{0, 0}, {5, 5}}, {{5, 0}, {0, 0}}}},
        {"a line that closes",
         GeomType::LineString,
         {move_to(1), 0, 0, line_to(2), zz(5), 0, 0, zz(5), kClose},
         0,
         false,
         {}},
        {"points that repeat a position",
         GeomType::Point,
         {move_to(2), zz(3), zz(3), 0, 0},
         0,
         true,
         {{{3, 3}, {3, 3}}}},
        {"points in two MoveTo",
         GeomType::Point,
         {move_to(1), zz(1), zz(1), move_to(1), 0, zz(1)},
         0,
         false,
         {{{1, 1}}, {{1, 2}}}},
    };
    for (const Case& c : cases) {
        const std::string bytes = tile_with_geometry(c.type, c.commands, c.cut);
        EXPECT_EQ(decode_tile(bytes, DecodeMode::Strict).ok(), c.strict_ok) << c.name;
        auto tile = decode_tile(bytes, DecodeMode::Lenient);
        // Each tile has a single feature, and losing it must not fail the lenient decode.
        ASSERT_TRUE(tile.ok()) << c.name;
        const Layer& layer = tile->layers.at(0);
        // Gathers the parts of the kept features into one list, so a dropped feature shows as an
        // empty list. Closed rings do not repeat their first point, hence four points for a
        // square.
        Parts got;
        for (const Feature& f : layer.features) {
            for (const GeometryPart& part : layer.parts_of(f)) {
                EXPECT_EQ(part.closed, c.type == GeomType::Polygon) << c.name;
                const auto points = layer.points_of(part);
                got.emplace_back(points.begin(), points.end());
            }
        }
        EXPECT_EQ(got, c.lenient) << c.name;
    }
}

TEST_F(MvtDecoder, FieldNumbersProtobufForbidsBreakTheirMessage) {
    // Field 0 does not exist and 19000-19999 are reserved: the message carrying one is broken,
    // so lenient decoding drops that feature or layer, and a tile with one fails.
    enum Level { InFeature, InLayer, InTile };
    for (std::uint64_t field : {std::uint64_t{0}, std::uint64_t{19000}}) {
        for (Level level : {InFeature, InLayer, InTile}) {
            std::string odd;
            // The low three bits of a field key are the wire type, and 0 is varint, so the shifted
            // number alone is the key: 152000 for field 19000.
            protozero::add_varint_to_buffer(&odd, field << 3);  // a varint field
            protozero::add_varint_to_buffer(&odd, 7);
            // The odd field comes first and the valid fields are appended behind it, so the
            // message is otherwise complete and only the field number can be the cause of a
            // refusal.
            std::string feature = level == InFeature ? odd : "";
            const std::uint32_t one_point[] = {move_to(1), zz(1), zz(1)};
            protozero::pbf_writer(feature).add_enum(3, 1);
            protozero::pbf_writer(feature).add_packed_uint32(4, std::begin(one_point),
                                                             std::end(one_point));
            std::string layer = level == InLayer ? odd : "";
            protozero::pbf_writer(layer).add_uint32(15, 2);
            protozero::pbf_writer(layer).add_string(1, "odd");
            protozero::pbf_writer(layer).add_message(2, feature);
            std::string tile = level == InTile ? odd : "";
            protozero::pbf_writer(tile).add_message(3, layer);

            const std::string name =
                "field " + std::to_string(field) + " at level " + std::to_string(int(level));
            EXPECT_FALSE(decode_tile(tile, DecodeMode::Strict).ok()) << name;
            auto lenient = decode_tile(tile, DecodeMode::Lenient);
            EXPECT_EQ(lenient.ok(), level != InTile) << name;
            if (!lenient.ok()) continue;
            // A bad field in the layer costs the whole layer; one in the feature leaves the layer
            // in place but empty.
            EXPECT_EQ(lenient->layers.size(), level == InLayer ? 0u : 1u) << name;
            if (level == InFeature) {
                EXPECT_TRUE(lenient->layers[0].features.empty()) << name;
            }
        }
    }
}

TEST_F(MvtDecoder, DamagedBytesNeverCrashEitherMode) {
    const std::string tile = map_test::read_file(map_test::sf_tile(5237, 12666));
    // A fixed seed and wrapping unsigned arithmetic give the same 300 damaged tiles on each run,
    // so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 300; ++i) {
        std::string damaged = tile;
        if (i % 3 == 0) {
            // The remainder is below the tile's size, so at least one byte goes, and a length of
            // zero is possible.
            damaged.resize(next() % tile.size());
        } else {
            for (int k = 0; k < 1 + i % 7; ++k) {
                // The right side of an assignment is evaluated first, so the new byte is drawn
                // before its position. Splitting this line in the other order would change the
                // whole sequence of damage.
                damaged[next() % damaged.size()] = static_cast<char>(next());
            }
        }
        auto strict = decode_tile(damaged, DecodeMode::Strict);
        auto lenient = decode_tile(damaged, DecodeMode::Lenient);
        // The check runs one way only: damage may leave a tile valid, and lenient may accept what
        // strict refuses, so neither result is fixed by itself.
        if (strict.ok()) {
            EXPECT_TRUE(lenient.ok()) << "lenient must accept what strict accepts";
        }
    }
}

}  // namespace
}  // namespace map
