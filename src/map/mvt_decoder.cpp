#include "map/mvt_decoder.h"

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>
#include <protozero/varint.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/log.h"
#include "map/gzip.h"

namespace map {
namespace {

using protozero::data_view;
using protozero::pbf_reader;
using protozero::pbf_wire_type;

// Thrown inside the decoder only; every entry point turns it into an error value.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message) {
    throw FormatError(message);
}

void expect_wire(const pbf_reader& r, pbf_wire_type type, const char* field) {
    if (r.wire_type() != type) fail(std::string(field) + " has the wrong protobuf wire type");
}

enum : std::uint32_t { kMoveTo = 1, kLineTo = 2, kClosePath = 7 };

// Reads a geometry command stream into `layer.points` and `layer.parts`.
class GeometryReader {
  public:
    GeometryReader(data_view bytes, GeomType type, DecodeMode mode, Layer& layer)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          type_(type),
          mode_(mode),
          layer_(layer),
          parts_before_(layer.parts.size()) {}

    void read() {
        while (p_ < end_) {
            const std::uint64_t command = protozero::decode_varint(&p_, end_);
            if (command > 0xFFFFFFFFu) fail("geometry command does not fit 32 bits");
            const auto id = static_cast<std::uint32_t>(command & 0x7u);
            const auto count = static_cast<std::uint32_t>(command >> 3);
            switch (id) {
                case kMoveTo:
                    move_to(count);
                    break;
                case kLineTo:
                    line_to(count);
                    break;
                case kClosePath:
                    close_path(count);
                    break;
                default:
                    fail("unknown geometry command " + std::to_string(id));
            }
        }
        count_parts();
        check_shape();
    }

  private:
    // Every coordinate pair takes at least two bytes, so a count beyond half the bytes left
    // cannot be honest; refusing it also keeps a forged count from sizing anything.
    void check_count(std::uint32_t count, const char* command) const {
        if (count == 0) fail(std::string(command) + " with a count of zero");
        if (count > static_cast<std::size_t>(end_ - p_) / 2) {
            fail(std::string(command) + " count too large for the geometry data left");
        }
    }

    TilePoint read_point() {
        if (p_ >= end_) fail("geometry ends inside a coordinate pair");
        const auto dx = protozero::decode_zigzag32(
            static_cast<std::uint32_t>(protozero::decode_varint(&p_, end_)));
        if (p_ >= end_) fail("geometry ends inside a coordinate pair");
        const auto dy = protozero::decode_zigzag32(
            static_cast<std::uint32_t>(protozero::decode_varint(&p_, end_)));
        last_was_zero_ = dx == 0 && dy == 0;
        // Coordinates wrap like 32-bit integers; overflowing tiles exist in the wild.
        x_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(x_) +
                                       static_cast<std::uint32_t>(dx));
        y_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(y_) +
                                       static_cast<std::uint32_t>(dy));
        return {x_, y_};
    }

    // Part counts are filled in at the end (parts are contiguous), which keeps the per-point
    // work to one store.
    void start_part() {
        layer_.parts.push_back({static_cast<std::uint32_t>(layer_.points.size()), 0, false});
        open_ = true;
    }

    void add_point(TilePoint pt) { layer_.points.push_back(pt); }

    void count_parts() {
        auto& parts = layer_.parts;
        for (std::size_t i = parts_before_; i < parts.size(); ++i) {
            const std::size_t end =
                i + 1 < parts.size() ? parts[i + 1].first : layer_.points.size();
            parts[i].count = static_cast<std::uint32_t>(end - parts[i].first);
        }
    }

    void move_to(std::uint32_t count) {
        check_count(count, "MoveTo");
        if (type_ == GeomType::Point) {
            if (layer_.parts.size() > parts_before_ && mode_ == DecodeMode::Strict) {
                fail("point geometry has more than one MoveTo");
            }
            start_part();
            for (std::uint32_t i = 0; i < count; ++i) add_point(read_point());
            open_ = false;
            return;
        }
        if (type_ != GeomType::Unknown && count != 1) {
            fail("MoveTo count must be 1 in a line or polygon");
        }
        if (open_ && type_ == GeomType::Polygon) fail("polygon ring is not closed");
        for (std::uint32_t i = 0; i < count; ++i) {
            start_part();
            add_point(read_point());
        }
    }

    void line_to(std::uint32_t count) {
        if (type_ == GeomType::Point) fail("LineTo in a point geometry");
        if (!open_) fail("LineTo without a MoveTo before it");
        check_count(count, "LineTo");
        for (std::uint32_t i = 0; i < count; ++i) {
            const TilePoint pt = read_point();
            if (last_was_zero_) {
                // A repeated point adds nothing to a line or ring; the format forbids it.
                if (mode_ == DecodeMode::Strict) fail("LineTo with a zero displacement");
                continue;
            }
            add_point(pt);
        }
    }

    void close_path(std::uint32_t count) {
        if (count != 1) fail("ClosePath count must be 1");
        if (type_ == GeomType::Point || type_ == GeomType::LineString) {
            fail("ClosePath in a point or line geometry");
        }
        if (!open_) fail("ClosePath without an open ring");
        layer_.parts.back().closed = true;
        open_ = false;
    }

    void check_shape() const {
        if (layer_.parts.size() == parts_before_) fail("feature has an empty geometry");
        for (std::size_t i = parts_before_; i < layer_.parts.size(); ++i) {
            const GeometryPart& part = layer_.parts[i];
            if (type_ == GeomType::LineString && part.count < 2) {
                fail("line with fewer than two points");
            }
            if (type_ == GeomType::Polygon) {
                if (!part.closed) fail("polygon ring is not closed");
                if (part.count < 3) fail("polygon ring with fewer than three points");
            }
        }
        // A polygon starts with its exterior ring, whose area is positive in tile coordinates
        // (clockwise on screen); the mesh builder copes with other windings, strict does not.
        if (type_ == GeomType::Polygon && mode_ == DecodeMode::Strict &&
            ring_area2(layer_.parts[parts_before_]) <= 0) {
            fail("polygon does not start with an exterior ring");
        }
    }

    __int128 ring_area2(const GeometryPart& part) const {  // exact for any int32 coordinates
        const auto pts = layer_.points_of(part);
        __int128 sum = 0;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            sum += __int128{pts[j].x} * pts[i].y - __int128{pts[i].x} * pts[j].y;
        }
        return sum;
    }

    const char* p_;
    const char* end_;
    GeomType type_;
    DecodeMode mode_;
    Layer& layer_;
    std::size_t parts_before_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool open_ = false;
    bool last_was_zero_ = false;
};

Value read_value(data_view bytes) {
    pbf_reader r(bytes);
    std::optional<Value> value;
    int fields = 0;
    while (r.next()) {
        ++fields;
        switch (r.tag()) {
            case 1:
                expect_wire(r, pbf_wire_type::length_delimited, "string value");
                value = Value::of_string(r.get_string());
                break;
            case 2:
                expect_wire(r, pbf_wire_type::fixed32, "float value");
                value = Value::of_float(r.get_float());
                break;
            case 3:
                expect_wire(r, pbf_wire_type::fixed64, "double value");
                value = Value::of_double(r.get_double());
                break;
            case 4:
                expect_wire(r, pbf_wire_type::varint, "int value");
                value = Value::of_int(r.get_int64());
                break;
            case 5:
                expect_wire(r, pbf_wire_type::varint, "uint value");
                value = Value::of_uint(r.get_uint64());
                break;
            case 6:
                expect_wire(r, pbf_wire_type::varint, "sint value");
                value = Value::of_sint(r.get_sint64());
                break;
            case 7:
                expect_wire(r, pbf_wire_type::varint, "bool value");
                value = Value::of_bool(r.get_bool());
                break;
            default:
                fail("value of an unknown type (field " + std::to_string(r.tag()) + ")");
        }
    }
    if (fields != 1 || !value) fail("a value must hold exactly one typed field");
    return *std::move(value);
}

struct LayerDecoder {
    DecodeMode mode;
    std::size_t skipped_features = 0;
    std::string first_problem;

    void note(const std::string& where, const std::string& what) {
        if (first_problem.empty()) first_problem = where + ": " + what;
    }

    void read_feature(data_view bytes, Layer& layer) {
        Feature f;
        f.tags_first = static_cast<std::uint32_t>(layer.tags.size());
        f.parts_first = static_cast<std::uint32_t>(layer.parts.size());
        bool has_type = false;
        std::optional<data_view> geometry;
        pbf_reader r(bytes);
        while (r.next()) {
            switch (r.tag()) {
                case 1:
                    expect_wire(r, pbf_wire_type::varint, "feature id");
                    f.id = r.get_uint64();
                    break;
                case 2:
                    expect_wire(r, pbf_wire_type::length_delimited, "feature tags");
                    for (std::uint32_t v : r.get_packed_uint32()) layer.tags.push_back(v);
                    break;
                case 3: {
                    expect_wire(r, pbf_wire_type::varint, "geometry type");
                    const std::uint32_t type = r.get_uint32();
                    if (type > 3) fail("unknown geometry type " + std::to_string(type));
                    f.type = static_cast<GeomType>(type);
                    has_type = true;
                    break;
                }
                case 4:
                    expect_wire(r, pbf_wire_type::length_delimited, "geometry");
                    if (geometry) fail("feature has two geometry fields");
                    geometry = r.get_view();
                    break;
                default:
                    r.skip();
            }
        }
        const std::size_t tag_values = layer.tags.size() - f.tags_first;
        if (tag_values % 2 != 0) fail("feature tags are not key/value pairs");
        for (std::size_t i = f.tags_first; i < layer.tags.size(); i += 2) {
            if (layer.tags[i] >= layer.keys.size()) fail("feature tag names a missing key");
            if (layer.tags[i + 1] >= layer.values.size()) {
                fail("feature tag names a missing value");
            }
        }
        f.tags_count = static_cast<std::uint32_t>(tag_values / 2);
        if (!has_type) fail("feature has no geometry type");
        if (!geometry) fail("feature has no geometry");
        GeometryReader(*geometry, f.type, mode, layer).read();
        f.parts_count = static_cast<std::uint32_t>(layer.parts.size() - f.parts_first);
        layer.features.push_back(f);
    }

    // Sizes the layer's arrays once, from the bytes present rather than from counts the tile
    // claims: every tag index takes a byte, every point two, every part three.
    static void reserve(Layer& layer, const std::vector<data_view>& features) {
        std::size_t tag_bytes = 0;
        std::size_t geometry_bytes = 0;
        for (const data_view& f : features) {
            try {
                pbf_reader r(f);
                while (r.next()) {
                    if (r.tag() == 2 && r.wire_type() == pbf_wire_type::length_delimited) {
                        tag_bytes += r.get_view().size();
                    } else if (r.tag() == 4 && r.wire_type() == pbf_wire_type::length_delimited) {
                        geometry_bytes += r.get_view().size();
                    } else {
                        r.skip();
                    }
                }
            } catch (const protozero::exception&) {
                // The feature is broken; reading it properly will say how.
            }
        }
        layer.features.reserve(features.size());
        layer.tags.reserve(tag_bytes);
        layer.points.reserve(geometry_bytes / 2);
        layer.parts.reserve(std::min(geometry_bytes / 3, features.size() * 4));
    }

    Layer read_layer(data_view bytes) {
        Layer layer;
        bool has_name = false;
        bool has_version = false;
        std::vector<data_view> features;
        pbf_reader r(bytes);
        while (r.next()) {
            switch (r.tag()) {
                case 15:
                    expect_wire(r, pbf_wire_type::varint, "layer version");
                    layer.version = r.get_uint32();
                    has_version = true;
                    break;
                case 1:
                    expect_wire(r, pbf_wire_type::length_delimited, "layer name");
                    layer.name = r.get_string();
                    has_name = true;
                    break;
                case 2:
                    expect_wire(r, pbf_wire_type::length_delimited, "feature");
                    features.push_back(r.get_view());
                    break;
                case 3:
                    expect_wire(r, pbf_wire_type::length_delimited, "layer key");
                    layer.keys.push_back(r.get_string());
                    break;
                case 4:
                    expect_wire(r, pbf_wire_type::length_delimited, "layer value");
                    layer.values.push_back(read_value(r.get_view()));
                    break;
                case 5:
                    expect_wire(r, pbf_wire_type::varint, "layer extent");
                    layer.extent = r.get_uint32();
                    break;
                default:
                    r.skip();
            }
        }
        if (!has_name) fail("layer has no name");
        if (!has_version) {
            if (mode == DecodeMode::Strict) fail("layer has no version");
            layer.version = 1;  // the protobuf default
        }
        if (layer.version != 1 && layer.version != 2) {
            fail("unsupported layer version " + std::to_string(layer.version));
        }
        if (layer.extent == 0) fail("layer extent is zero");

        reserve(layer, features);
        for (std::size_t i = 0; i < features.size(); ++i) {
            const auto tags = layer.tags.size();
            const auto parts = layer.parts.size();
            const auto points = layer.points.size();
            try {
                read_feature(features[i], layer);
            } catch (const std::exception& e) {
                const std::string where = "layer '" + layer.name + "' feature " + std::to_string(i);
                if (mode == DecodeMode::Strict) fail(where + ": " + e.what());
                layer.tags.resize(tags);
                layer.parts.resize(parts);
                layer.points.resize(points);
                ++skipped_features;
                note(where, e.what());
            }
        }
        return layer;
    }
};

engine::Result<VectorTile> decode_plain(std::string_view bytes, DecodeMode mode,
                                        std::string_view context) {
    VectorTile tile;
    LayerDecoder decoder{mode, 0, {}};
    std::size_t skipped_layers = 0;
    std::unordered_set<std::string> names;
    try {
        pbf_reader r(bytes.data(), bytes.size());
        std::size_t index = 0;
        while (r.next()) {
            if (r.tag() != 3) {
                r.skip();
                continue;
            }
            expect_wire(r, pbf_wire_type::length_delimited, "layer");
            const data_view view = r.get_view();
            const std::string where = "layer " + std::to_string(index++);
            try {
                Layer layer = decoder.read_layer(view);
                if (!names.insert(layer.name).second) {
                    fail("a second layer named '" + layer.name + "'");
                }
                tile.layers.push_back(std::move(layer));
            } catch (const std::exception& e) {
                if (mode == DecodeMode::Strict) fail(where + ": " + e.what());
                ++skipped_layers;
                decoder.note(where, e.what());
            }
        }
    } catch (const std::exception& e) {
        return engine::make_error(std::string("malformed vector tile: ") + e.what());
    }
    if (skipped_layers + decoder.skipped_features > 0) {
        engine::Log::warning("[Map] tile " + std::string(context) + ": skipped " +
                             std::to_string(skipped_layers) + " broken layers and " +
                             std::to_string(decoder.skipped_features) +
                             " broken features (first: " + decoder.first_problem + ")");
    }
    return tile;
}

}  // namespace

engine::Result<VectorTile> decode_tile(std::string_view bytes, DecodeMode mode,
                                       std::string_view context) {
    if (is_gzip(bytes)) {
        auto inflated = gunzip(bytes);
        if (!inflated) return engine::make_error("compressed tile: " + inflated.error());
        return decode_plain(*inflated, mode, context);
    }
    return decode_plain(bytes, mode, context);
}

}  // namespace map
