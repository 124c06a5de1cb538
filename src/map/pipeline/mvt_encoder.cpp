/*
 * Serialises a tile into nested protobuf messages: layers hold features, then the keys and values
 * those features' tags point to. For each feature the tile writer asks the geometry function for a
 * command stream and stores it as packed integers. Nested writers append to one string and
 * complete their message when destroyed, so a child must go out of scope before its parent writes
 * again.
 */
#include "map/pipeline/mvt_encoder.h"

#include <protozero/pbf_writer.hpp>
#include <protozero/varint.hpp>

namespace map {
namespace {

// The low three bits hold the id and the rest the count: a LineTo of 3 points is (3 << 3) | 2 =
// 26.
constexpr std::uint32_t command(std::uint32_t id, std::uint32_t count) {
    return (count << 3) | id;
}

void write_value(protozero::pbf_writer& parent, const Value& v) {
    protozero::pbf_writer w(parent, 4);
    switch (v.type()) {
        case Value::Type::String: {
            const std::string_view s = v.string_value();
            w.add_string(1, s.data(), s.size());
            break;
        }
        case Value::Type::Float:
            w.add_float(2, v.float_value());
            break;
        case Value::Type::Double:
            w.add_double(3, v.double_value());
            break;
        case Value::Type::Int:
            w.add_int64(4, v.int_value());
            break;
        case Value::Type::UInt:
            w.add_uint64(5, v.uint_value());
            break;
        // Shares int_value() with Int, but this field is zigzag coded, so -1 takes one byte
        // instead of ten.
        case Value::Type::SInt:
            w.add_sint64(6, v.int_value());
            break;
        case Value::Type::Bool:
            w.add_bool(7, v.bool_value());
            break;
    }
}

}  // namespace

std::vector<std::uint32_t> encode_geometry(const Layer& layer, const Feature& feature) {
    std::vector<std::uint32_t> out;
    // The pen position carries over from part to part and ClosePath leaves it alone: after a ring
    // ending at (5, 5), a part starting at (7, 4) is written as deltas 2, -1, zigzagged to 4, 1.
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto add_point = [&](TilePoint p) {
        // Deltas wrap like the decoder's 32-bit arithmetic.
        const auto dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.x) -
                                                  static_cast<std::uint32_t>(x));
        const auto dy = static_cast<std::int32_t>(static_cast<std::uint32_t>(p.y) -
                                                  static_cast<std::uint32_t>(y));
        out.push_back(protozero::encode_zigzag32(dx));
        out.push_back(protozero::encode_zigzag32(dy));
        x = p.x;
        y = p.y;
    };
    for (const GeometryPart& part : layer.parts_of(feature)) {
        const auto points = layer.points_of(part);
        // An empty part has no points[0] to move to, and the decoder rejects a count of zero.
        if (points.empty()) continue;
        if (feature.type == GeomType::Point) {
            out.push_back(command(1, part.count));
            for (TilePoint p : points) add_point(p);
            continue;
        }
        out.push_back(command(1, 1));
        add_point(points[0]);
        if (points.size() > 1) {
            out.push_back(command(2, static_cast<std::uint32_t>(points.size() - 1)));
            for (std::size_t i = 1; i < points.size(); ++i) add_point(points[i]);
        }
        if (part.closed) out.push_back(command(7, 1));
    }
    return out;
}

std::string encode_tile(const VectorTile& tile) {
    std::string out;
    protozero::pbf_writer tile_writer(out);
    for (const Layer& layer : tile.layers) {
        protozero::pbf_writer lw(tile_writer, 3);
        lw.add_uint32(15, layer.version);
        lw.add_string(1, layer.name);
        for (const Feature& f : layer.features) {
            protozero::pbf_writer fw(lw, 2);
            // Tests presence, not value, so an id of 0 is still written.
            if (f.id) fw.add_uint64(1, *f.id);
            if (f.tags_count > 0) {
                const auto* first = layer.tags.data() + f.tags_first;
                // tags_count counts key and value pairs, so 3 tags span 6 integers.
                fw.add_packed_uint32(2, first, first + 2 * f.tags_count);
            }
            fw.add_enum(3, static_cast<std::int32_t>(f.type));
            const auto geometry = encode_geometry(layer, f);
            fw.add_packed_uint32(4, geometry.begin(), geometry.end());
        }
        // Tags refer to keys and values by position, so both keep their order and duplicates.
        for (const auto& key : layer.keys) lw.add_string(3, key);
        for (const auto& value : layer.values) write_value(lw, value);
        lw.add_uint32(5, layer.extent);
    }
    return out;
}

}  // namespace map
