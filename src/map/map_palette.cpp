#include "map/map_palette.h"

#include <array>
#include <utility>

namespace map {
namespace {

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
    static constexpr std::array<std::pair<std::string_view, Rgba>, 17> kAreas{{
        {"park", {168, 217, 154, 255}},
        {"grass", {183, 224, 160, 255}},
        {"pitch", {150, 208, 146, 255}},
        {"wood", {140, 192, 130, 255}},
        {"scrub", {176, 209, 150, 255}},
        {"crop", {222, 230, 170, 255}},
        {"cemetery", {190, 214, 180, 255}},
        {"school", {240, 221, 204, 255}},
        {"hospital", {244, 214, 214, 255}},
        {"parking", {218, 216, 212, 255}},
        {"industrial", {224, 218, 226, 255}},
        {"sand", {243, 230, 181, 255}},
        {"glacier", {240, 246, 250, 255}},
        {"snow", {245, 248, 250, 255}},
        {"playground", {198, 228, 176, 255}},
        {"agriculture", {226, 232, 176, 255}},
        {"national_park", {178, 216, 160, 255}},
    }};
    for (const auto& [name, color] : kAreas) {
        if (name == cls) return color;
    }
    return layer == "landcover" ? Rgba{200, 222, 176, 255} : Rgba{222, 227, 205, 255};
}

std::optional<LineStyle> road_style(std::string_view cls) {
    static constexpr std::array<std::pair<std::string_view, LineStyle>, 21> kRoads{{
        {"motorway", {14.0f, {246, 178, 107, 255}, 9}},
        {"motorway_link", {8.0f, {246, 178, 107, 255}, 8}},
        {"trunk", {12.0f, {249, 200, 120, 255}, 8}},
        {"trunk_link", {7.0f, {249, 200, 120, 255}, 7}},
        {"primary", {11.0f, {250, 215, 130, 255}, 7}},
        {"secondary", {10.0f, {252, 232, 160, 255}, 6}},
        {"tertiary", {8.5f, {255, 250, 235, 255}, 5}},
        {"link", {6.0f, {255, 250, 235, 255}, 5}},
        {"street", {7.0f, {255, 255, 255, 255}, 4}},
        {"street_limited", {6.0f, {246, 246, 244, 255}, 4}},
        {"residential", {7.0f, {255, 255, 255, 255}, 4}},
        {"unclassified", {6.5f, {255, 255, 255, 255}, 4}},
        {"service", {4.5f, {248, 248, 246, 255}, 3}},
        {"pedestrian", {4.0f, {238, 232, 222, 255}, 2}},
        {"track", {3.0f, {222, 204, 170, 255}, 2}},
        {"path", {2.5f, {232, 217, 192, 255}, 1}},
        {"footway", {2.5f, {232, 217, 192, 255}, 1}},
        {"cycleway", {2.5f, {214, 226, 240, 255}, 1}},
        {"major_rail", {3.5f, {176, 168, 160, 255}, 3}},
        {"minor_rail", {2.5f, {190, 182, 174, 255}, 3}},
        {"rail", {3.0f, {176, 168, 160, 255}, 3}},
    }};
    if (cls == "ferry" || cls == "aerialway" || cls == "level_crossing") return std::nullopt;
    if (auto s = find_style(kRoads, cls)) return s;
    return LineStyle{6.0f, {250, 250, 248, 255}, 3};
}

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
        {{232, 220, 204, 255}, {205, 188, 170, 255}},
        {{226, 214, 200, 255}, {196, 182, 168, 255}},
        {{238, 228, 214, 255}, {214, 198, 178, 255}},
        {{220, 212, 206, 255}, {188, 178, 172, 255}},
        {{236, 216, 198, 255}, {210, 180, 160, 255}},
        {{228, 224, 216, 255}, {200, 194, 186, 255}},
    }};
    seed ^= seed >> 33;
    seed *= 0xff51afd7ed558ccdull;
    seed ^= seed >> 33;
    return kTones[seed % kTones.size()];
}

}  // namespace map
