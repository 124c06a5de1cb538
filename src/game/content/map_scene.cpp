#include "game/content/map_scene.h"

#include <memory>

#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "game/catching/catch_scene.h"
#include "game/collection/collection_scene.h"
#include "game/content/dino_kinds.h"
#include "game/content/map_scene_camera.h"
#include "game/content/map_scene_character.h"
#include "game/content/map_scene_hud.h"
#include "game/content/map_scene_items.h"
#include "game/content/map_scene_reach.h"
#include "game/content/map_scene_sound.h"
#include "game/content/map_scene_tiles.h"
#include "game/content/map_scene_ui.h"
#include "game/content/models/model_templates.h"
#include "game/content/searching_ground.h"
#include "game/location/location_manager.h"
#include "game/location/move_avatar_simple.h"
#include "game/population/tile_animal_spawner.h"
#include "game/promo/promo_ui.h"
#include "game/state/dino_data.h"
#include "game/state/game_data_manager.h"
#include "map/tile_map.h"

namespace game {
namespace {

constexpr float kAvatarScale = 3;

// The player template, or a plain marker of its size where a build registers no models.
engine::SceneObject& make_figure(engine::World& world, engine::SceneObject& root) {
    auto& resources = world.service<engine::Resources>();
    if (resources.load(models::kPlayerTemplatePath))
        if (engine::SceneObject* figure = resources.instantiate(models::kPlayerTemplatePath, &root))
            return *figure;
    auto& figure = world.create_object("Figure", &root);
    auto& body = world.create_object("Body", &figure);
    body.transform().set_local_position({0, 1, 0});
    body.add_component<engine::MeshRenderer>().mesh = std::make_shared<engine::Mesh>(
        engine::make_box({0.8f, 2.0f, 0.5f}, engine::Rgba8{230, 120, 40, 255}));
    auto& nose = world.create_object("Facing", &figure);  // shows which way the figure looks
    nose.transform().set_local_position({0, 1.6f, 0.4f});
    nose.add_component<engine::MeshRenderer>().mesh = std::make_shared<engine::Mesh>(
        engine::make_sphere(0.2f, 12, 6, engine::Rgba8{250, 250, 250, 255}));
    return figure;
}

// The catalogue lives for the whole run: made with the first map scene, kept across loads.
void ensure_catalogue(engine::World& world) {
    if (DinoData::Instance(world)) return;
    auto& holder = world.create_object("DinoData");
    holder.dont_destroy_on_load();
    holder.add_component<DinoData>().Dragons = dino_kinds();
}

}  // namespace

void register_map_scene(engine::SceneManager& scenes, MapSceneConfig config) {
    scenes.register_scene(std::string(kMapSceneName),
                          [config](engine::World& world) { build_map_scene(world, config); });
}

void build_map_scene(engine::World& world, const MapSceneConfig& config) {
    GameDataManager::Instance(world);  // the run's store exists before anything asks it
    ensure_catalogue(world);
    if (!world.service<engine::Resources>().load(models::animal_template_path(0)))
        models::register_model_templates(world);

    build_map_scene_sound(world);
    UIMapController& map_screen = build_map_scene_hud(world);
    const MapSceneUi ui = build_map_scene_ui(world);
    build_promo_ui(world);
    auto& feed = world.create_object("LocationManager").add_component<LocationManager>();
    if (!config.demo_place.empty()) feed.demoLocation = config.demo_place;
    feed.banner = ui.banner;
    feed.bannerText = ui.bannerText;
    feed.Panel_NoGps = ui.panelNoGps;

    auto& avatar = world.create_object("Avatar");
    avatar.tag = "Player";
    auto& mover = avatar.add_component<MoveAvatarSimple>();
    mover.locationManager = &feed;
    // The mover turns the heading; the figure under it keeps its own pose for its reactions.
    auto& heading = world.create_object("Heading", &avatar);
    engine::SceneObject& figure = make_figure(world, heading);
    // Drawn larger than life, as map avatars are, so the player finds it among the streets.
    figure.transform().set_local_scale(engine::Vec3(kAvatarScale));
    mover.avatarFigure = &heading;

    auto& map_object = world.create_object("Map");
    auto& tile_map = map_object.add_component<map::TileMap>();
    tile_map.location = &feed;
    for (int id = 0; id < kDinoKindCount; ++id)
        tile_map.Animals.push_back(models::animal_template_path(id));
    tile_map.tileSource = open_map_scene_tiles(config.tile_source, config.cache_folder);
    tile_map.workerThreads = config.tile_workers;
    // A run without worker threads is one that must repeat exactly (headless, tests): its tiles
    // are built whatever the machine's speed.
    if (config.tile_workers == 0) tile_map.budget = map::TileMapBudget::unmetered();
    auto& spawner = world.service<TileAnimalSpawner>();
    tile_map.spawnHook = [&spawner](map::MapTile& tile, const std::vector<std::string>& Animals) {
        spawner.Spawn(tile, Animals);
    };
    add_searching_ground(world, avatar, tile_map);
    build_map_scene_reach(world, avatar, tile_map);

    CameraOrbit& orbit = build_map_scene_camera(world, avatar);
    add_map_scene_character(figure, orbit);
    build_map_scene_items(world, orbit, feed);

    build_catch_screen(world);

    build_collection_ui(world, map_screen, {config.share_link});
}

}  // namespace game
