// The decoder against the mvt-fixtures conformance suite: every fixture's tile.mvt next to the
// protobuf content it encodes (tile.json) and its validity marking (info.json).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/test_files.h"

namespace map {
namespace {

using nlohmann::json;

struct Fixture {
    std::string id;
    bool valid = false;
    std::string error;  // "fatal", "recoverable" or empty
    std::string bytes;
    json expected;
};

// Two fixtures are marked valid although they carry the defect of a fixture marked invalid:
// 016 is byte for byte 003 (a feature without its geometry type field), and 057's one MoveTo
// claims 536870911 points but carries one pair, like 051. The strict decoder refuses all four.
const std::set<std::string> kMarkedValidButBroken = {"016", "057"};

std::vector<Fixture> load_fixtures() {
    std::vector<Fixture> out;
    for (const auto& entry :
         std::filesystem::directory_iterator(map_test::fixtures_root() / "fixtures")) {
        Fixture f;
        f.id = entry.path().filename().string();
        const json info = json::parse(map_test::read_file(entry.path() / "info.json"));
        f.valid = info["validity"]["v2"].get<bool>() && !kMarkedValidButBroken.count(f.id);
        f.error = info["validity"].value("error", "");
        f.bytes = map_test::read_file(entry.path() / "tile.mvt");
        f.expected = json::parse(map_test::read_file(entry.path() / "tile.json"));
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.id < b.id; });
    return out;
}

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = load_fixtures();
    return all;
}

json value_json(const Value& v) {
    switch (v.type()) {
        case Value::Type::String:
            return {{"string_value", v.string_value()}};
        case Value::Type::Float:
            return {{"float_value", v.float_value()}};
        case Value::Type::Double:
            return {{"double_value", v.double_value()}};
        case Value::Type::Int:
            return {{"int_value", v.int_value()}};
        case Value::Type::UInt:
            return {{"uint_value", v.uint_value()}};
        case Value::Type::SInt:
            return {{"sint_value", v.int_value()}};
        case Value::Type::Bool:
            return {{"bool_value", v.bool_value()}};
    }
    return {};
}

// The decoded tile in the shape of tile.json, geometry written back as commands.
json tile_json(const VectorTile& tile) {
    json layers = json::array();
    for (const Layer& layer : tile.layers) {
        json features = json::array();
        for (const Feature& f : layer.features) {
            json feature = {{"tags", std::vector<std::uint32_t>(
                                         layer.tags.begin() + f.tags_first,
                                         layer.tags.begin() + f.tags_first + 2 * f.tags_count)},
                            {"type", static_cast<int>(f.type)},
                            {"geometry", encode_geometry(layer, f)}};
            if (f.id) feature["id"] = *f.id;
            features.push_back(feature);
        }
        json values = json::array();
        for (const Value& v : layer.values) values.push_back(value_json(v));
        layers.push_back({{"version", layer.version},
                          {"name", layer.name},
                          {"features", features},
                          {"keys", layer.keys},
                          {"values", values},
                          {"extent", layer.extent}});
    }
    return {{"layers", layers}};
}

// tile.json leaves out fields at their protobuf defaults, writes floats as decimals and, in
// 076, a string value as the number whose text the tile holds.
json normalized(json expected) {
    if (!expected.contains("layers")) expected["layers"] = json::array();
    for (json& layer : expected["layers"]) {
        if (!layer.contains("extent")) layer["extent"] = 4096;
        for (json& f : layer["features"]) {
            if (!f.contains("tags")) f["tags"] = json::array();
        }
        for (json& v : layer["values"]) {
            if (v.contains("float_value")) v["float_value"] = v["float_value"].get<float>();
            if (v.contains("string_value") && v["string_value"].is_number()) {
                v["string_value"] = v["string_value"].dump();
            }
        }
    }
    return expected;
}

class MvtConformance : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::set_stderr_enabled(false); }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }
};

TEST_F(MvtConformance, FindsTheWholeSuite) {
    EXPECT_GE(fixtures().size(), 70u);
}

TEST_F(MvtConformance, EveryValidFixtureDecodesToItsContentInBothModes) {
    for (const Fixture& f : fixtures()) {
        if (!f.valid) continue;
        for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Lenient}) {
            auto tile = decode_tile(f.bytes, mode);
            ASSERT_TRUE(tile.ok()) << f.id << ": " << tile.error();
            EXPECT_EQ(tile_json(*tile), normalized(f.expected)) << "fixture " << f.id;
        }
    }
}

TEST_F(MvtConformance, StrictModeRejectsEveryInvalidFixture) {
    for (const Fixture& f : fixtures()) {
        if (f.valid) continue;
        auto tile = decode_tile(f.bytes, DecodeMode::Strict);
        EXPECT_FALSE(tile.ok()) << "fixture " << f.id << " was accepted";
    }
}

TEST_F(MvtConformance, LenientModeRecoversWhereTheSuiteSaysItCan) {
    for (const Fixture& f : fixtures()) {
        auto tile = decode_tile(f.bytes, DecodeMode::Lenient, f.id);
        if (f.error == "recoverable") {
            EXPECT_TRUE(tile.ok()) << "fixture " << f.id << ": " << tile.error();
        }
    }
}

TEST_F(MvtConformance, LenientModeDropsOnlyTheBrokenPart) {
    // 015 repeats a layer name: the first layer stays. 046 repeats a line point: the line stays
    // without the repeat.
    auto duplicate_layers =
        decode_tile(map_test::read_file(map_test::fixtures_root() / "fixtures/015/tile.mvt"),
                    DecodeMode::Lenient);
    ASSERT_TRUE(duplicate_layers.ok());
    EXPECT_EQ(duplicate_layers->layers.size(), 1u);

    auto repeated_point =
        decode_tile(map_test::read_file(map_test::fixtures_root() / "fixtures/046/tile.mvt"),
                    DecodeMode::Lenient);
    ASSERT_TRUE(repeated_point.ok());
    const Layer& layer = repeated_point->layers.at(0);
    ASSERT_EQ(layer.features.size(), 1u);
    EXPECT_EQ(layer.vertex_count(layer.features[0]), 2u);
}

}  // namespace
}  // namespace map
