/*
 * Gives the avatar a trigger ball and a child that handles taps, then connects the tile map's
 * points of interest to the supply point creator. Templates are registered first, ahead of the tap
 * marker being instantiated from resources.
 */
#include "game/content/map_scene_reach.h"

#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/map_reach_templates.h"
#include "game/content/supply_point_templates.h"
#include "game/mapscreen/player_controller.h"
#include "game/population/supply_point_creator.h"
#include "map/tile_map.h"

namespace game {

void build_map_scene_reach(engine::World& world, engine::SceneObject& avatar,
                           map::TileMap& tile_map) {
    register_map_reach_templates(world);
    // One template's path stands for the whole set: if it loads, the set is not registered again.
    if (!world.service<engine::Resources>().load(supply_point_template_path("Plain", false)))
        register_supply_point_templates(world);

    // What the range volumes feel: a ball at the avatar's middle, which tap rays pass through.
    avatar.layer = engine::Layers::kIgnoreRaycast;
    auto& body = avatar.add_component<engine::SphereCollider>();
    body.set_radius(kAvatarReachRadius);
    // Raised by its own radius, the ball rests on the avatar's origin: radius 1 spans heights 0 to
    // 2.
    body.set_center({0, kAvatarReachRadius, 0});
    body.set_is_trigger(true);

    auto& taps = world.create_object("PlayerController", &avatar).add_component<PlayerController>();
    if (auto* marker = world.service<engine::Resources>().instantiate(kTapMarkerPath))
        taps.clickParticle = marker->get_component<engine::ParticleEffect>();

    auto& creator = world.service<SupplyPointCreator>();
    creator.map = &tile_map;
    tile_map.poiEntries = supply_point_entries();
    // The hook holds the creator by reference, so the creator must outlive the hook's last call.
    tile_map.poiHook = [&creator](map::PoiFeature& feature) { creator.Create(feature); };
}

}  // namespace game
