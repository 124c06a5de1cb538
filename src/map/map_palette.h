// The map's look: a warm city palette in which ground, parks, water, streets and buildings each
// stand apart (water a deep blue well away from any sky, streets white and wide on a darker
// sand ground, main roads in warm colours by class), road widths by class and building tones.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/gtc/type_precision.hpp>

namespace map {

using Rgba = glm::u8vec4;

inline constexpr Rgba kGroundColor{222, 212, 190, 255};
inline constexpr Rgba kWaterColor{58, 120, 196, 255};

struct LineStyle {
    float width_m;  // full width on the ground
    Rgba color;
    int rank;  // higher draws above lower where lines cross
};

Rgba area_color(std::string_view layer, std::string_view cls);  // landuse, landcover, ...
std::optional<LineStyle> road_style(std::string_view cls);      // nullopt: not drawn
std::optional<LineStyle> waterway_style(std::string_view cls);

struct BuildingColors {
    Rgba wall;
    Rgba roof;
};
BuildingColors building_colors(std::uint64_t seed);  // a few neighbouring tones, by seed

}  // namespace map
