/*
 * Looks up colours and line styles by class name in small constant tables, scanned from the top
 * with an exact, case-sensitive comparison. A class missing from its table gets a fallback look
 * instead of an error, so a class the tables do not know still shows on the map. Of the public
 * lookups, road_style alone can answer nullopt. Building colours come from hashing a seed instead
 * of from a name. Nothing is kept between calls.
 */
#include "map/map_palette.h"

#include <array>
#include <utility>

namespace map {
namespace {

// Nullopt means only that no row matched; each caller then chooses its own fallback. N is deduced,
// so the road and waterway tables share this code despite their different sizes.
template <std::size_t N>
std::optional<LineStyle> find_style(const std::array<std::pair<std::string_view, LineStyle>, N>& t,
                                    std::string_view cls) {
    for (const auto& [name, style] : t) {
        if (name == cls) return style;
    }
    return std::nullopt;
}

}  // namespace

Rgba area_color(std::string_view layer, std::string_view cls) {
    // The array size is written out, so a new row needs a higher count or the table does not
    // compile.
    static constexpr std::array<std::pair<std::string_view, Rgba>, 17> kAreas{{
        {"park", {128, 196, 104, 255}},
        {"grass", {146, 206, 118, 255}},
        {"pitch", {118, 188, 108, 255}},
        {"wood", {100, 168, 92, 255}},
        {"scrub", {150, 192, 118, 255}},
        {"crop", {222, 230, 170, 255}},
        {"cemetery", {160, 196, 146, 255}},
        {"school", {232, 206, 184, 255}},
        {"hospital", {236, 198, 198, 255}},
        {"parking", {200, 198, 194, 255}},
        {"industrial", {210, 202, 214, 255}},
        {"sand", {243, 230, 181, 255}},
        {"glacier", {240, 246, 250, 255}},
        {"snow", {245, 248, 250, 255}},
        {"playground", {160, 212, 130, 255}},
        {"agriculture", {226, 232, 176, 255}},
        {"national_park", {130, 190, 110, 255}},
    }};
    for (const auto& [name, color] : kAreas) {
        if (name == cls) return color;
    }
    // The layer matters only for unlisted classes: "wood" gets its own green in any layer, while
    // an unknown class turns light green in "landcover" and sand-coloured elsewhere.
    return layer == "landcover" ? Rgba{170, 204, 140, 255} : Rgba{214, 210, 184, 255};
}

std::optional<LineStyle> road_style(std::string_view cls) {
    static constexpr std::array<std::pair<std::string_view, LineStyle>, 21> kRoads{{
        {"motorway", {18.0f, {236, 140, 64, 255}, 9}},
        {"motorway_link", {10.0f, {236, 140, 64, 255}, 8}},
        {"trunk", {16.0f, {242, 164, 80, 255}, 8}},
        {"trunk_link", {9.0f, {242, 164, 80, 255}, 7}},
        {"primary", {15.0f, {248, 192, 96, 255}, 7}},
        {"secondary", {13.0f, {252, 220, 128, 255}, 6}},
        {"tertiary", {12.0f, {255, 244, 200, 255}, 5}},
        {"link", {8.0f, {255, 244, 200, 255}, 5}},
        {"street", {10.0f, {255, 255, 255, 255}, 4}},
        {"street_limited", {8.0f, {246, 246, 244, 255}, 4}},
        {"residential", {10.0f, {255, 255, 255, 255}, 4}},
        {"unclassified", {9.0f, {255, 255, 255, 255}, 4}},
        {"service", {6.0f, {246, 244, 240, 255}, 3}},
        {"pedestrian", {5.0f, {240, 236, 228, 255}, 2}},
        {"track", {3.5f, {196, 170, 126, 255}, 2}},
        {"path", {3.0f, {244, 236, 220, 255}, 1}},
        {"footway", {3.0f, {244, 236, 220, 255}, 1}},
        {"cycleway", {3.0f, {214, 226, 240, 255}, 1}},
        {"major_rail", {4.0f, {150, 142, 136, 255}, 3}},
        {"minor_rail", {3.0f, {166, 158, 150, 255}, 3}},
        {"rail", {3.5f, {150, 142, 136, 255}, 3}},
    }};
    // Tested before the lookup because the fallback below would otherwise draw these classes as
    // ordinary roads.
    if (cls == "ferry" || cls == "aerialway" || cls == "level_crossing") return std::nullopt;
    if (auto s = find_style(kRoads, cls)) return s;
    // An unlisted class ranks 3, level with service roads and rails, so streets at rank 4 and up
    // stay above it.
    return LineStyle{8.0f, {250, 250, 248, 255}, 3};
}

// Each row and the fallback use rank 0, below the lowest road rank of 1. An unlisted class gets
// the 3 m width of a stream, so no input yields nullopt here.
std::optional<LineStyle> waterway_style(std::string_view cls) {
    static constexpr std::array<std::pair<std::string_view, LineStyle>, 5> kWaterways{{
        {"river", {14.0f, kWaterColor, 0}},
        {"canal", {10.0f, kWaterColor, 0}},
        {"stream", {3.0f, kWaterColor, 0}},
        {"ditch", {1.5f, kWaterColor, 0}},
        {"drain", {1.5f, kWaterColor, 0}},
    }};
    if (auto s = find_style(kWaterways, cls)) return s;
    return LineStyle{3.0f, kWaterColor, 0};
}

BuildingColors building_colors(std::uint64_t seed) {
    static constexpr std::array<BuildingColors, 6> kTones{{
        {{214, 204, 222, 255}, {176, 166, 190, 255}},
        {{206, 200, 214, 255}, {166, 160, 180, 255}},
        {{222, 212, 226, 255}, {184, 172, 196, 255}},
        {{200, 196, 210, 255}, {160, 156, 176, 255}},
        {{226, 206, 212, 255}, {190, 160, 172, 255}},
        {{210, 208, 220, 255}, {172, 170, 188, 255}},
    }};
    // The shifts fold high bits into low ones and the multiplication carries low bits upward,
    // wrapping at 64 bits, so seeds that differ in a few bits can still land on different tones.
    // Seed 0 stays 0 and takes the first tone. Changing these steps or the number of tones
    // recolours existing buildings.
    seed ^= seed >> 33;
    seed *= 0xff51afd7ed558ccdull;
    seed ^= seed >> 33;
    return kTones[seed % kTones.size()];
}

}  // namespace map
