/*
 * Turns the setting into an opened tile source, or null after logging why it could not. Failing to
 * find the shipped tiles is not an error here: the context simply goes on without that folder.
 */
#include "game/content/map_scene_tiles.h"

#include <system_error>

#include "engine/log.h"
#include "map/tile_source_factory.h"

namespace game {

map::TileSourcePtr open_map_scene_tiles(const std::string& tile_source,
                                        const std::filesystem::path& cache_folder) {
    auto spec = map::parse_tile_source(tile_source);
    if (!spec) {
        engine::Log::error("[MapScene] tile source: " + spec.error() + "; showing generated tiles");
        return nullptr;
    }
    map::TileSourceContext context;
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, the error code skips
    // this lookup and the working folder is tried instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto shipped = ec ? std::nullopt : map::locate_default_tiles(exe.parent_path());
    if (!shipped) shipped = map::locate_default_tiles(std::filesystem::current_path(ec));
    if (shipped) context.default_tiles_folder = *shipped;
    context.cache_folder = cache_folder;
    auto source = map::open_map_tile_source(*spec, context);
    if (!source) {
        engine::Log::error("[MapScene] tile source: " + source.error() +
                           "; showing generated tiles");
        return nullptr;
    }
    return source.value();
}

}  // namespace game
