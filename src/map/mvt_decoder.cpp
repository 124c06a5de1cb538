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

// A varint of up to 32 bits. Geometry and tag varints are nearly always one or two bytes, which
// are decoded here inline; longer ones (and a cut-off end, which throws) go to protozero.
inline std::uint32_t read_varint32(const char*& p, const char* end) {
    if (end - p >= 2) {
        const auto b0 = static_cast<std::uint8_t>(p[0]);
        if (b0 < 0x80) {
            p += 1;
            return b0;
        }
        const auto b1 = static_cast<std::uint8_t>(p[1]);
        if (b1 < 0x80) {
            p += 2;
            return (b0 & 0x7Fu) | (std::uint32_t{b1} << 7);
        }
    }
    return static_cast<std::uint32_t>(protozero::decode_varint(&p, end));
}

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

    // Reads `count` coordinate pairs and hands each point to `take(point, zero_move)`. The
    // cursor and position live in locals while it runs: stores into the point array could
    // otherwise alias them and force a reload per point. A pair cut off by the end of the data
    // throws (protozero's end-of-buffer), which the feature reports as broken.
    template <typename Take>
    void read_points(std::uint32_t count, Take&& take) {
        const char* p = p_;
        std::uint32_t x = x_;
        std::uint32_t y = y_;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t zx = read_varint32(p, end_);
            const std::uint32_t zy = read_varint32(p, end_);
            // Coordinates wrap like 32-bit integers; overflowing tiles exist in the wild.
            x += static_cast<std::uint32_t>(protozero::decode_zigzag32(zx));
            y += static_cast<std::uint32_t>(protozero::decode_zigzag32(zy));
            take(TilePoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)},
                 (zx | zy) == 0);
        }
        p_ = p;
        x_ = x;
        y_ = y;
    }

    // Part counts are filled in at the end (parts are contiguous), which keeps the per-point
    // work to one store.
    void start_part() {
        layer_.parts.push_back({static_cast<std::uint32_t>(layer_.points.size()), 0, false});
        open_ = true;
    }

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
            append_points(count, [&](TilePoint*& out) {
                read_points(count, [&out](TilePoint pt, bool) { *out++ = pt; });
            });
            open_ = false;
            return;
        }
        if (type_ != GeomType::Unknown && count != 1) {
            fail("MoveTo count must be 1 in a line or polygon");
        }
        if (open_ && type_ == GeomType::Polygon) fail("polygon ring is not closed");
        read_points(count, [this](TilePoint pt, bool) {
            start_part();
            layer_.points.push_back(pt);
        });
        // Strict decoding checks that a polygon starts with an exterior ring; its area is
        // summed as the points arrive.
        measuring_ = mode_ == DecodeMode::Strict && type_ == GeomType::Polygon &&
                     layer_.parts.size() == parts_before_ + 1;
        if (measuring_) ring_start_ = ring_last_ = layer_.points.back();
    }

    void measure(TilePoint pt) {
        first_ring_area2_ += double(ring_last_.x) * pt.y - double(pt.x) * ring_last_.y;
        ring_last_ = pt;
    }

    void line_to(std::uint32_t count) {
        if (type_ == GeomType::Point) fail("LineTo in a point geometry");
        if (!open_) fail("LineTo without a MoveTo before it");
        check_count(count, "LineTo");
        const bool strict = mode_ == DecodeMode::Strict;
        const bool measuring = measuring_;
        append_points(count, [&](TilePoint*& out) {
            read_points(count, [&](TilePoint pt, bool zero_move) {
                if (zero_move) {
                    // A repeated point adds nothing to a line or ring; the format forbids it.
                    if (strict) fail("LineTo with a zero displacement");
                    return;
                }
                *out++ = pt;
                if (measuring) measure(pt);
            });
        });
    }

    // Makes room for `count` points, lets `write` fill them through a pointer and keeps what it
    // wrote: push_back would reload the vector's end for every point. The count was checked
    // against the bytes left, so the room is bounded by the input.
    template <typename Write>
    void append_points(std::uint32_t count, Write&& write) {
        auto& points = layer_.points;
        const std::size_t before = points.size();
        points.resize(before + count);
        TilePoint* out = points.data() + before;
        write(out);
        points.resize(static_cast<std::size_t>(out - points.data()));
    }

    void close_path(std::uint32_t count) {
        if (count != 1) fail("ClosePath count must be 1");
        if (type_ == GeomType::Point || type_ == GeomType::LineString) {
            fail("ClosePath in a point or line geometry");
        }
        if (!open_) fail("ClosePath without an open ring");
        layer_.parts.back().closed = true;
        open_ = false;
        if (measuring_) {
            measure(ring_start_);
            measuring_ = false;
        }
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
        if (type_ == GeomType::Polygon && mode_ == DecodeMode::Strict && first_ring_area2_ <= 0) {
            fail("polygon does not start with an exterior ring");
        }
    }

    const char* p_;
    const char* end_;
    GeomType type_;
    DecodeMode mode_;
    Layer& layer_;
    std::size_t parts_before_;
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    bool open_ = false;
    bool measuring_ = false;
    TilePoint ring_start_;
    TilePoint ring_last_;
    double first_ring_area2_ = 0.0;  // twice the area; positive for an exterior ring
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

    // Builds the feature in place at the end of the layer; a failure leaves it there for the
    // caller to roll back.
    void read_feature(data_view bytes, Layer& layer) {
        Feature& f = layer.features.emplace_back();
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
                    {
                        // Sized for one byte per index, written through a pointer, then cut to
                        // what was read: push_back would reload the vector's end every index.
                        const data_view packed = r.get_view();
                        const char* p = packed.data();
                        const char* end = p + packed.size();
                        const std::size_t before = layer.tags.size();
                        layer.tags.resize(before + packed.size());
                        std::uint32_t* out = layer.tags.data() + before;
                        while (p < end) *out++ = read_varint32(p, end);
                        layer.tags.resize(static_cast<std::size_t>(out - layer.tags.data()));
                    }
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
    }

    // Sizes the layer's arrays once from the bytes present, not from counts the tile claims:
    // every point takes at least two bytes, every part three, every tag index one. Capacity
    // that goes unused is never touched, so it costs address space only.
    static void reserve(Layer& layer, std::size_t features, std::size_t bytes) {
        layer.features.reserve(features);
        layer.tags.reserve(bytes / 2);
        layer.points.reserve(bytes / 2);
        layer.parts.reserve(bytes / 3);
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

        reserve(layer, features.size(), bytes.size());
        for (std::size_t i = 0; i < features.size(); ++i) {
            const auto features_before = layer.features.size();
            const auto tags = layer.tags.size();
            const auto parts = layer.parts.size();
            const auto points = layer.points.size();
            try {
                read_feature(features[i], layer);
            } catch (const std::exception& e) {
                const std::string where = "layer '" + layer.name + "' feature " + std::to_string(i);
                if (mode == DecodeMode::Strict) fail(where + ": " + e.what());
                layer.features.resize(features_before);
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
