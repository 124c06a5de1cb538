// SupplyPointCreator: the map's point-of-interest hook. For each point of interest of a tile
// being built it makes a supply point from the template of the point's rendering entry (the
// Christmas template from 10 November to 10 January), stands it on the point at
// (point height + template height) x tile scale, hangs it under the tile with the point's name,
// tags it and puts it on the entry's layer, raises the entry's load event, and starts its
// cooldown by its identity: the geographic position of the marker, "LON_LAT" with four decimals
// each, so points within one such cell share one stored timer. A point whose kind has no entry
// gets no supply point. A World service; `map` is the tile map whose projection turns positions
// into coordinates. Main thread, routine phase of a tile's loading.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace map {
class TileMap;
struct PoiFeature;
}  // namespace map

namespace game {

class SupplyPointCreator {
  public:
    explicit SupplyPointCreator(engine::World& world) : world_(world) {}

    engine::Ref<map::TileMap> map;

    // The creation step for one point; the new marker, or null when none was made.
    engine::SceneObject* Create(map::PoiFeature& feature);

    // "-122.4194_37.7749": longitude, underscore, latitude, four decimals each.
    static std::string place_id(double longitude, double latitude);

  private:
    engine::World& world_;
};

}  // namespace game
