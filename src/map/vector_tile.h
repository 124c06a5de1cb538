// VectorTile: a decoded Mapbox Vector Tile (layers of features with geometry and properties).
//
// Geometry is decoded into points in tile coordinates (x right, y down, 0..extent inside the
// tile); each layer keeps its points, geometry parts and tag pairs in flat arrays that its
// features index, so a tile of thousands of features costs a handful of allocations. Built on a
// worker thread, then read-only; safe to share between threads once built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace map {

enum class GeomType : std::uint8_t { Unknown = 0, Point = 1, LineString = 2, Polygon = 3 };

struct TilePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const TilePoint&) const = default;
};

// One MoveTo run and the LineTo points after it: a line, a polygon ring (closed) or, for point
// features, every point of the feature.
struct GeometryPart {
    std::uint32_t first = 0;  // index into Layer::points
    std::uint32_t count = 0;
    bool closed = false;  // ended by ClosePath
};

// A typed property value, as the tile stores it.
class Value {
  public:
    enum class Type : std::uint8_t { String, Float, Double, Int, UInt, SInt, Bool };

    static Value of_string(std::string v) { return Value(Type::String, std::move(v)); }
    static Value of_float(float v) { return Value(Type::Float, v); }
    static Value of_double(double v) { return Value(Type::Double, v); }
    static Value of_int(std::int64_t v) { return Value(Type::Int, v); }
    static Value of_uint(std::uint64_t v) { return Value(Type::UInt, v); }
    static Value of_sint(std::int64_t v) { return Value(Type::SInt, v); }
    static Value of_bool(bool v) { return Value(Type::Bool, v); }

    Type type() const { return type_; }
    bool is_string() const { return type_ == Type::String; }
    std::string_view string_value() const;  // empty unless a string
    // The typed accessors below are for a value of that type only (check type() first).
    float float_value() const { return std::get<float>(data_); }
    double double_value() const { return std::get<double>(data_); }
    std::int64_t int_value() const { return std::get<std::int64_t>(data_); }  // Int and SInt
    std::uint64_t uint_value() const { return std::get<std::uint64_t>(data_); }
    bool bool_value() const { return std::get<bool>(data_); }
    std::optional<double> number() const;  // any numeric type; strings that hold a number too
    std::string to_text() const;           // the value as a person would write it

    bool operator==(const Value&) const = default;

  private:
    using Data = std::variant<std::string, float, double, std::int64_t, std::uint64_t, bool>;
    Value(Type type, Data data) : type_(type), data_(std::move(data)) {}

    Type type_;
    Data data_;
};

struct Feature {
    std::optional<std::uint64_t> id;
    GeomType type = GeomType::Unknown;
    std::uint32_t tags_first = 0;   // index into Layer::tags; key and value indexes alternate
    std::uint32_t tags_count = 0;   // number of key/value pairs
    std::uint32_t parts_first = 0;  // index into Layer::parts
    std::uint32_t parts_count = 0;
};

struct Layer {
    std::string name;
    std::uint32_t version = 2;
    std::uint32_t extent = 4096;
    std::vector<std::string> keys;
    std::vector<Value> values;
    std::vector<Feature> features;
    std::vector<std::uint32_t> tags;
    std::vector<GeometryPart> parts;
    std::vector<TilePoint> points;

    std::span<const GeometryPart> parts_of(const Feature& f) const {
        return {parts.data() + f.parts_first, f.parts_count};
    }
    std::span<const TilePoint> points_of(const GeometryPart& p) const {
        return {points.data() + p.first, p.count};
    }
    std::string_view key_of(const Feature& f, std::uint32_t pair) const {
        return keys[tags[f.tags_first + 2 * pair]];
    }
    const Value& value_of(const Feature& f, std::uint32_t pair) const {
        return values[tags[f.tags_first + 2 * pair + 1]];
    }
    const Value* property(const Feature& f, std::string_view key) const;  // null when absent
    std::string_view string_property(const Feature& f, std::string_view key) const;
    std::size_t vertex_count(const Feature& f) const;  // MoveTo and LineTo points
};

// Twice the signed area of a ring in tile coordinates (y down): positive for exterior rings,
// which run clockwise on screen.
double ring_area2(std::span<const TilePoint> ring);

struct VectorTile {
    std::vector<Layer> layers;

    const Layer* layer(std::string_view name) const;  // null when the tile has no such layer
};

}  // namespace map
