// The map scene ("MapScene"), assembled in code: the location feed with its GPS banner and
// no-location panel, the avatar (root with its figure) following the feed, the tile map around
// the player with the 28 animal templates and the spawning step, and the map camera orbiting the
// avatar under the sky of the local hour. Registered with the scene manager; built on the main
// thread when the scene loads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

inline constexpr std::string_view kMapSceneName = "MapScene";

struct MapSceneConfig {
    std::string demo_place;              // the feed's fallback place
    std::string tile_source;             // as for --tiles; "" is the shipped data
    std::filesystem::path cache_folder;  // where web tiles are kept
    // Tile worker threads; 0 builds tiles in the map's own tick, so a fixed-step headless run
    // sees them arrive after a number of frames rather than after wall-clock time.
    int tile_workers = 2;
    std::string share_link;  // the game's store page, put into shared photos
};

void register_map_scene(engine::SceneManager& scenes, MapSceneConfig config);
void build_map_scene(engine::World& world, const MapSceneConfig& config);

}  // namespace game
