// The supply points of the map: one object template per look, each with a Christmas twin, and
// the map's rendering entries that give every kind of point of interest its look (kinds the
// entries do not name take the plain look). Registered by `register_supply_point_templates`
// under "Pois/Supply_<Look>" and "Pois/Supply_<Look>_Christmas".
//
// A supply point stands on a coloured base with a pole and a round token on top. Its root
// carries the TouchRange (MARKER) with its range volume and the spin; its child "Stop" is the
// tappable part, tagged "Markers1", with the MarkerTimer. The token and a ring around the base
// are bright while the point is ready and dull grey-violet while it cools down. Main thread.
#pragma once

#include <string>
#include <vector>

#include "map/poi_entry.h"

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kSupplyTag = "Markers1";
inline constexpr const char* kSupplyStopObject = "Stop";
inline constexpr float kSupplyReach = 15;  // world units from the point to the avatar's collider

std::string supply_point_template_path(const std::string& look, bool christmas);

void register_supply_point_templates(engine::World& world);

// The entries the map scene's tile map uses; tag "Markers1", layer "Ignore Raycast" (the range
// volume on the root must not stop tap rays).
std::vector<map::PoiEntry> supply_point_entries();

}  // namespace game
