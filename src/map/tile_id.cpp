/*
 * Converts tile addresses to and from text and finds a tile's ancestors. Both parsers share one
 * strict splitter and pass their result through valid(), so a parsed id always lies inside its
 * zoom.
 */
#include "map/tile_id.h"

#include <array>
#include <charconv>

namespace map {
namespace {

// Splits `text` at `separator` into exactly three non-negative integers.
std::optional<std::array<int, 3>> parse_three(std::string_view text, char separator) {
    std::array<int, 3> out{};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part takes all the remaining text, so a fourth number leaves a separator in it
        // and is refused below.
        std::size_t end = i < 2 ? text.find(separator, start) : text.size();
        if (end == std::string_view::npos || end == start) return std::nullopt;
        auto part = text.substr(start, end - start);
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // Refuses overflow, trailing characters as in "12a", and negative numbers.
        if (ec != std::errc() || ptr != part.data() + part.size() || out[i] < 0) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return out;
}

std::optional<TileId> checked(TileId t) {
    if (!t.valid()) return std::nullopt;
    return t;
}

}  // namespace

bool TileId::valid() const {
    if (z < 0 || z > kMaxZoom) return false;
    const std::int64_t n = std::int64_t{1} << z;
    return x >= 0 && y >= 0 && x < n && y < n;
}

std::string TileId::name() const {
    return std::to_string(x) + "-" + std::to_string(y) + "-" + std::to_string(z);
}

std::string TileId::path() const {
    return std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
}

TileId TileId::ancestor(int levels) const {
    // Zero or fewer levels give the tile itself; more than z stop at the root, 0-0-0.
    if (levels <= 0) return *this;
    if (levels > z) levels = z;
    // Each level halves x and y: 10483-25332-16 two levels up is 2620-6333-14.
    return TileId{x >> levels, y >> levels, z - levels};
}

std::optional<TileId> TileId::parse_name(std::string_view name) {
    auto parts = parse_three(name, '-');
    if (!parts) return std::nullopt;
    return checked(TileId{(*parts)[0], (*parts)[1], (*parts)[2]});
}

std::optional<TileId> TileId::parse_path(std::string_view path) {
    auto parts = parse_three(path, '/');
    if (!parts) return std::nullopt;
    // A path puts the zoom first, so the parts are reordered here.
    return checked(TileId{(*parts)[1], (*parts)[2], (*parts)[0]});
}

}  // namespace map
