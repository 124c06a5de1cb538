/*
 * Turns the text of a tile source setting into a kind and a location, then turns that choice into
 * a source that can be fetched from. Parsing looks only at the text and touches no file, so
 * whether a path exists matters only from the opening step on. open_tile_source() builds the bare
 * source; open_map_tile_source() calls it and adds over-zooming and generated tiles around the
 * result. The default folder is taken from the context rather than searched for while opening, and
 * locate_default_tiles() is the search that can supply it.
 */
#include "map/tile_source_factory.h"

#include "engine/log.h"
#include "map/chain_tile_source.h"
#include "map/directory_tile_source.h"
#include "map/mbtiles_tile_source.h"
#include "map/overzoom_tile_source.h"
#include "map/procedural_tile_source.h"

namespace map {
namespace {

constexpr std::string_view kDefaultTilesRelative =
    "node_modules/@mapbox/mvt-fixtures/real-world/sanfrancisco";

bool ends_with(std::string_view text, std::string_view suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

engine::Result<TileSourceChoice> parse_tile_source(std::string_view text) {
    const std::string s(text);
    if (s.empty() || s == "default") return TileSourceChoice{TileSourceKind::Default, s};
    if (s == "procedural") return TileSourceChoice{TileSourceKind::Procedural, s};
    // rfind() with position 0 can match only at the start, so a URL further along in the text does
    // not count.
    if (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) {
        // Parsed only to report a missing placeholder early; the choice keeps the plain text.
        auto url = TilePathTemplate::parse(s);
        if (!url) return engine::make_error(url.error());
        return TileSourceChoice{TileSourceKind::Http, s};
    }
    if (s.find("://") != std::string::npos) {
        return engine::make_error("unsupported tile source '" + s +
                                  "': web tiles must use http:// or https://");
    }
    if (ends_with(s, ".mbtiles")) return TileSourceChoice{TileSourceKind::MBTiles, s};
    // {z} alone marks a template, so "dir/{z}.mvt" gets the error about its missing {x} instead of
    // passing as a single file.
    if (s.find("{z}") != std::string::npos) {
        auto path = TilePathTemplate::parse(s);
        if (!path) return engine::make_error(path.error());
        return TileSourceChoice{TileSourceKind::Directory, s};
    }
    if (ends_with(s, ".mvt") || ends_with(s, ".pbf") || ends_with(s, ".mvt.gz")) {
        return TileSourceChoice{TileSourceKind::SingleFile, s};
    }
    return engine::make_error("unknown tile source '" + s +
                              "': expected default, procedural, a {z}/{x}/{y} template, an "
                              ".mbtiles file, an http(s) URL template or a .mvt file");
}

engine::Result<TileSourcePtr> open_tile_source(const TileSourceChoice& choice,
                                               const TileSourceContext& context) {
    switch (choice.kind) {
        case TileSourceKind::Default: {
            const auto& folder = context.default_tiles_folder;
            if (folder.empty() || !std::filesystem::is_directory(folder)) {
                return engine::make_error(
                    "the shipped map data is not installed (run make setup, which runs npm ci)");
            }
            auto path = TilePathTemplate::parse((folder / "{z}-{x}-{y}.mvt").string());
            if (!path) return engine::make_error(path.error());
            // The shipped tiles come with a known zoom, 15; the Directory case below has none to
            // pass on.
            return TileSourcePtr(std::make_shared<DirectoryTileSource>(
                std::move(path).value(), context.executor, kDefaultTilesZoom));
        }
        case TileSourceKind::Procedural:
            return TileSourcePtr(std::make_shared<ProceduralTileSource>());
        case TileSourceKind::Directory: {
            auto path = TilePathTemplate::parse(choice.location);
            if (!path) return engine::make_error(path.error());
            return TileSourcePtr(
                std::make_shared<DirectoryTileSource>(std::move(path).value(), context.executor));
        }
        case TileSourceKind::MBTiles: {
            auto source = MbtilesTileSource::open(choice.location, context.executor);
            if (!source) return engine::make_error(source.error());
            return TileSourcePtr(std::move(source).value());
        }
        case TileSourceKind::Http: {
            // Works on a copy because the context is const; the limits carry over while the URL
            // and cache folder are replaced.
            HttpTileOptions options = context.http;
            options.url_template = choice.location;
            options.cache_folder = context.cache_folder;
            auto source = HttpTileSource::create(std::move(options));
            if (!source) return engine::make_error(source.error());
            return TileSourcePtr(std::move(source).value());
        }
        case TileSourceKind::SingleFile:
            return TileSourcePtr(std::make_shared<SingleFileTileSource>(choice.location));
    }
    // Reached only if kind holds a value outside the enumerators, since each case above returns.
    return engine::make_error("unknown tile source kind");
}

namespace {

// A folder template whose fixed folder is not there would silently show generated tiles
// everywhere; the game still plays on them, but says so once at start.
void warn_when_folder_missing(const std::string& path_template) {
    const std::string fixed = path_template.substr(0, path_template.find('{'));
    // "/maps/{z}/…" and "/maps/tile-{z}…" both name the folder /maps.
    std::filesystem::path folder = std::filesystem::path(fixed).parent_path();
    // "{z}-{x}-{y}.mvt" has nothing before its first brace, so the folder to check is the current
    // one.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    // With the error code overload a folder that cannot be examined leads to the warning, not to
    // an exception.
    if (std::filesystem::is_directory(folder, ec)) return;
    engine::Log::warning("[Map] the tile folder " + folder.string() +
                         " does not exist; every tile will be generated");
}

}  // namespace

engine::Result<TileSourcePtr> open_map_tile_source(const TileSourceChoice& choice,
                                                   const TileSourceContext& context) {
    auto fallback = std::make_shared<ProceduralTileSource>();
    if (choice.kind == TileSourceKind::Procedural) return TileSourcePtr(fallback);
    auto primary = open_tile_source(choice, context);
    if (!primary) {
        if (choice.kind != TileSourceKind::Default) return primary;
        engine::Log::warning("[Map] " + primary.error() + "; every tile will be generated");
        return TileSourcePtr(fallback);
    }
    // Has to come before primary is moved from below.
    engine::Log::info("[Map] tiles from " + primary.value()->describe());
    if (choice.kind == TileSourceKind::Directory) warn_when_folder_missing(choice.location);
    auto overzoomed = std::make_shared<OverzoomTileSource>(std::move(primary).value());
    // The list order matters: the named source stands ahead of the generated tiles. Only the named
    // source is wrapped for over-zooming.
    return TileSourcePtr(
        std::make_shared<ChainTileSource>(std::vector<TileSourcePtr>{overzoomed, fallback}));
}

std::optional<std::filesystem::path> locate_default_tiles(const std::filesystem::path& start) {
    std::error_code ec;
    // A relative start such as "." has no parent to climb to, so it is made absolute first.
    auto dir = std::filesystem::absolute(start, ec);
    if (ec) return std::nullopt;
    for (;;) {
        const auto candidate = dir / kDefaultTilesRelative;
        // An error here counts as no match and the climb goes on: from /game/build/bin it tries
        // that folder, /game/build, /game and then /.
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        // The root is its own parent, so without the second test the loop would never end there.
        if (!dir.has_parent_path() || dir.parent_path() == dir) return std::nullopt;
        dir = dir.parent_path();
    }
}

}  // namespace map
