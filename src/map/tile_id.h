// TileId: the address of one map tile (x east, y south, zoom), and its name "x-y-z".
//
// A tile's name is its identity across rebuilds (the spawning memory is keyed by it). Any thread.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace map {

constexpr int kMaxZoom = 30;

struct TileId {
    int x = 0;
    int y = 0;
    int z = 0;

    auto operator<=>(const TileId&) const = default;

    bool valid() const;                 // zoom in 0..kMaxZoom and x, y inside that zoom
    std::string name() const;           // "x-y-z", e.g. "10483-25332-16"
    std::string path() const;           // "z/x/y", the tool's way of writing it
    TileId ancestor(int levels) const;  // the tile `levels` zooms up that contains this one
    static std::optional<TileId> parse_name(std::string_view name);  // inverse of name()
    static std::optional<TileId> parse_path(std::string_view path);  // inverse of path()
};

struct TileIdHash {
    std::size_t operator()(const TileId& t) const {
        std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.x));
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(t.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(t.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

}  // namespace map
