/*
 * Answers lookups on a decoded tile and converts its property values. A property search walks a
 * feature's key/value index pairs through the layer's tables and returns a pointer or view into
 * that layer, which must outlive the result.
 */
#include "map/vector_tile.h"

#include <charconv>
#include <cstdio>

namespace map {

std::string_view Value::string_value() const {
    if (type_ != Type::String) return {};
    return std::get<std::string>(data_);
}

// Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold them all.
std::optional<double> Value::number() const {
    switch (type_) {
        case Type::Float:
            return std::get<float>(data_);
        case Type::Double:
            return std::get<double>(data_);
        case Type::Int:
        case Type::SInt:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::UInt:
            return static_cast<double>(std::get<std::uint64_t>(data_));
        case Type::Bool:
            return std::nullopt;
        case Type::String: {
            // Some tilesets write heights as text; accept a plain decimal number only.
            const auto& s = std::get<std::string>(data_);
            double v = 0.0;
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            // The parse must consume the whole string: "12.5" gives 12.5, but "12 m" stops at the
            // space and an empty string fails, so both give no number.
            if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}

std::string Value::to_text() const {
    switch (type_) {
        case Type::String:
            return std::get<std::string>(data_);
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Int:
        case Type::SInt:
            return std::to_string(std::get<std::int64_t>(data_));
        case Type::UInt:
            return std::to_string(std::get<std::uint64_t>(data_));
        case Type::Float:
        case Type::Double: {
            char buffer[32];
            // The dereference is sound because number() always has a value for Float and Double.
            // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
            std::snprintf(buffer, sizeof buffer, "%g", *number());
            return buffer;
        }
    }
    return {};
}

// Linear scan in tag order, so the first pair wins if a key is repeated.
const Value* Layer::property(const Feature& f, std::string_view key) const {
    for (std::uint32_t i = 0; i < f.tags_count; ++i) {
        if (key_of(f, i) == key) return &value_of(f, i);
    }
    return nullptr;
}

std::string_view Layer::string_property(const Feature& f, std::string_view key) const {
    const Value* v = property(f, key);
    // An absent key and a value of another type both give an empty view.
    return v ? v->string_value() : std::string_view{};
}

std::size_t Layer::vertex_count(const Feature& f) const {
    std::size_t n = 0;
    for (const auto& part : parts_of(f)) n += part.count;
    return n;
}

double ring_area2(std::span<const TilePoint> ring) {
    double sum = 0.0;
    // Shoelace sum in which j trails i and starts at the last point, so the closing edge counts
    // without a repeated first point. The square (0,0), (10,0), (10,10), (0,10) gives 200, twice
    // its area. An empty ring skips the loop and returns 0.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        // Widening before the multiplication keeps large coordinates from overflowing 32-bit
        // arithmetic.
        sum += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    }
    return sum;
}

const Layer* VectorTile::layer(std::string_view name) const {
    for (const auto& l : layers) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

}  // namespace map
