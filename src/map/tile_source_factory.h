// Picking a tile source from the `--tiles SOURCE` flag or the `tile_source` setting.
//
//   ""  or "default"            the San Francisco data shipped with the game (zoom 15)
//   "procedural"                generated tiles only
//   "http://..." / "https://..." a URL template with {z}, {x} and {y}, cached on disk
//   "path/to/file.mbtiles"      an MBTiles file
//   "dir/{z}-{x}-{y}.mvt"       a path template (any layout with the three placeholders)
//   "tile.mvt" / ".pbf" / ".gz" a single tile file (the tile tool)
// Main thread at start-up; the sources it makes are used from the tile workers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "map/http_tile_source.h"
#include "map/tile_source.h"

namespace map {

enum class TileSourceKind { Default, Procedural, Directory, MBTiles, Http, SingleFile };

struct TileSourceChoice {
    TileSourceKind kind = TileSourceKind::Default;
    std::string location;  // the path, template or URL as given
};

engine::Result<TileSourceChoice> parse_tile_source(std::string_view text);

struct TileSourceContext {
    std::filesystem::path default_tiles_folder;  // see locate_default_tiles()
    std::filesystem::path cache_folder;          // where web tiles are kept
    Executor executor = inline_executor();       // runs file and database reads
    HttpTileOptions http;                        // limits for web tiles; URL and cache filled in
};

constexpr int kDefaultTilesZoom = 15;

// The source the choice names, as it is (the tile tool over-zooms it itself).
engine::Result<TileSourcePtr> open_tile_source(const TileSourceChoice& choice,
                                               const TileSourceContext& context);

// What the game plays on: the named source over-zoomed as needed, with the procedural fallback
// behind it, so there is a map everywhere. A missing default data folder is logged and leaves
// the fallback alone; any other source that cannot be opened is an error.
engine::Result<TileSourcePtr> open_map_tile_source(const TileSourceChoice& choice,
                                                   const TileSourceContext& context);

// The shipped San Francisco tiles, looked for in `start` and each folder above it (the game
// runs from build/bin inside the checkout, the tools from anywhere below it).
std::optional<std::filesystem::path> locate_default_tiles(const std::filesystem::path& start);

}  // namespace map
