/*
 * Holds the demo places in a compile-time table and serves them whole as a span or singly by a
 * linear search on the name.
 */
#include "map/demo_places.h"

#include <array>

namespace map {
namespace {

constexpr std::array kPlaces{
    kDefaultDemoPlace,
    DemoPlace{"Buena Vista Park, San Francisco", {37.7685, -122.4432, 0.0, 0.0}},
    DemoPlace{"Cole Valley, San Francisco", {37.7655, -122.4500, 0.0, 0.0}},
    DemoPlace{"Grattan Playground, San Francisco", {37.7635, -122.4515, 0.0, 0.0}},
};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const DemoPlace> demo_places() {
    return kPlaces;
}

std::optional<DemoPlace> find_demo_place(std::string_view name) {
    for (const auto& place : kPlaces) {
        if (place.name == name) return place;
    }
    return std::nullopt;
}

}  // namespace map
