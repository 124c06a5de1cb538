/*
 * Turns a map point into a placed supply marker whose cooldown is tied to where it stands. Create
 * picks a template, makes and places the object, then hands its geographic position to the
 * MarkerTimer reached through the marker's TouchRange. A missing entry, template or object ends
 * the step with null, while a missing tile map or timer only logs a warning and still gives a
 * marker.
 */
#include "game/population/supply_point_creator.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/mapscreen/touch_range.h"
#include "game/population/marker_timer.h"
#include "game/state/common_data.h"
#include "map/poi_entry.h"
#include "map/tile_map.h"

namespace game {

std::string SupplyPointCreator::place_id(double longitude, double latitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f_%.4f", longitude, latitude);
    return text;
}

engine::SceneObject* SupplyPointCreator::Create(map::PoiFeature& feature) {
    const map::PoiEntry* entry = feature.entry;
    if (!entry) return nullptr;
    const std::string& path =
        CommonData::IsChristmas(world_.clock()) ? entry->christmasTemplate : entry->normalTemplate;
    if (path.empty()) return nullptr;
    auto& resources = world_.service<engine::Resources>();
    engine::SceneObject* marker = resources.instantiate(path);
    if (!marker) return nullptr;  // the unknown path is logged by Resources

    // The template's own height is read before set_position overwrites it: point height 2,
    // template height 1 and scale 0.5 give 1.5.
    const float height =
        (feature.point.y + marker->transform().local_position().y) * feature.worldScale;
    // Written back so that the load event passes on the height the marker was given.
    feature.point.y = height;
    marker->transform().set_position({feature.point.x, height, feature.point.z});
    marker->set_parent(&feature.parent, true);
    marker->name = feature.name;

    map::TileMap* tile_map = map.get();
    auto* range = marker->get_component<TouchRange>();
    MarkerTimer* timer = range ? range->markerTimer.get() : nullptr;
    if (tile_map && timer) {
        const engine::Vec3 at = marker->transform().position();
        const map::GeoCoordinate geo = tile_map->projection().to_geo({at.x, at.y, at.z});
        timer->initMarker(place_id(geo.longitude, geo.latitude));
    } else {
        engine::Log::warning("[SupplyPointCreator] " + path + " at \"" + feature.name + "\" has " +
                             (timer ? "no tile map" : "no timer on its TouchRange") +
                             "; it cannot cool down");
    }

    if (!entry->tag.empty()) marker->tag = entry->tag;
    marker->layer = entry->layer;
    // Raised last, once the marker is placed, named, tagged and on its layer.
    if (!entry->loadEvent.empty()) entry->loadEvent.raise(feature, *marker);
    return marker;
}

}  // namespace game
