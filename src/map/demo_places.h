// Demo places: named fallback locations the location feed uses when no fix arrives.
//
// All of them lie inside the map data that ships with the game (San Francisco, zoom 15 tiles
// x 5237-5239, y 12665-12667), so the 5 x 5 window of zoom 16 tiles around each one is real map.
// Any thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "map/geo_coordinate.h"

namespace map {

struct DemoPlace {
    std::string_view name;
    GeoCoordinate coordinate;
};

// The place the game falls back to unless the `demo_place` setting names another.
inline constexpr DemoPlace kDefaultDemoPlace{"Haight-Ashbury, San Francisco",
                                             {37.7699, -122.4469, 0.0, 0.0}};

std::span<const DemoPlace> demo_places();                         // the default first
std::optional<DemoPlace> find_demo_place(std::string_view name);  // exact name match

}  // namespace map
