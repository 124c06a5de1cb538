// dinoroam-tile: inspects one map tile the way the game would load it.
//
//   dinoroam-tile stats [--repeat N] SOURCE Z/X/Y
//
// Prints one JSON object: per-layer feature and vertex counts, points of interest, mesh size and
// the time to decode and to build (with --repeat, medians of N warm repetitions). Decoding is
// strict: a malformed tile is an error on stderr and exit code 1. Usage errors exit with 2.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "map/mercator.h"
#include "map/overzoom_tile_source.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_memory.h"
#include "map/tile_source_factory.h"
#include "map/tile_stats.h"

namespace {

constexpr const char* kUsage = "usage: dinoroam-tile stats [--repeat N] SOURCE Z/X/Y\n";

int usage_error(const std::string& message) {
    std::cerr << "dinoroam-tile: " << message << "\n" << kUsage;
    return 2;
}

int failure(const std::string& message) {
    std::cerr << "dinoroam-tile: " << message << "\n";
    return 1;
}

// An empty XDG_CACHE_HOME or HOME counts as unset, so the folder is never built from an empty
// prefix. With only HOME=/root set the result is /root/.cache/dinoroam/tiles; with neither it
// falls back to the system's temporary folder.
std::filesystem::path cache_folder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "dinoroam/tiles";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".cache/dinoroam/tiles";
    }
    return std::filesystem::temp_directory_path() / "dinoroam-tiles";
}

// Waits for a fetch that may complete on another thread.
map::TileData fetch_blocking(map::TileSource& source, const map::TileId& tile) {
    // These locals are shared by reference with the callback, so the function must not return
    // before the callback has stored its answer. A source that never answers keeps it waiting for
    // good.
    std::mutex mutex;
    std::condition_variable done;
    std::optional<map::TileData> result;
    // The mutex is not held while fetch runs, so a source that answers at once on this same thread
    // can take it in the callback without a deadlock.
    source.fetch(tile, [&](map::TileData d) {
        std::lock_guard lock(mutex);
        result = std::move(d);
        // Notifying under the lock keeps `done` alive for the call: the waiter cannot get past its
        // wait, and destroy it, until the lock is released.
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    done.wait(lock, [&] { return result.has_value(); });
    return std::move(*result);
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; main calls
// this only when at least one repetition ran. An even count averages the middle two: {3, 1, 10, 2}
// sorts to 1, 2, 3, 10 and gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The callable's own result is dropped, so decode and build hand theirs back through captured
// variables. The steady clock keeps a change of the system time out of the figure.
template <typename F>
double time_ms(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Args {
    int repeat = 0;  // 0: one cold run
    std::string source;
    map::TileId tile;
};

// Returns the problem as text, or nullopt when all is well. `out` may be partly filled when a
// problem is returned. --repeat may stand before, between or after the two positional arguments,
// and the last one given wins.
std::optional<std::string> parse_args(int argc, char** argv, Args& out) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "stats") return "the only command is stats";
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--repeat") {
            if (i + 1 >= args.size()) return "--repeat needs a count";
            char* end = nullptr;
            const long n = std::strtol(args[i + 1].c_str(), &end, 10);
            // The end check rejects "5x", and an empty count reads as 0 and fails n < 1. A number
            // too big for long is clamped by strtol and fails the upper limit, which also keeps
            // the cast to int in range.
            if (*end != '\0' || n < 1 || n > 100000) return "--repeat needs a count from 1";
            out.repeat = static_cast<int>(n);
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return "expected SOURCE and Z/X/Y";
    out.source = positional[0];
    auto tile = map::TileId::parse_path(positional[1]);
    if (!tile) return "not a tile address: " + positional[1];
    out.tile = *tile;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    map::keep_freed_tile_memory();
    Args args;
    if (auto problem = parse_args(argc, argv, args)) return usage_error(*problem);
    auto choice = map::parse_tile_source(args.source);
    if (!choice) return usage_error(choice.error());

    map::TileSourceContext context;
    std::error_code ec;
    // The error_code form does not throw: where /proc is absent the search goes straight to the
    // current folder. The same happens when no tiles are found by the executable.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto shipped = ec ? std::nullopt : map::locate_default_tiles(exe.parent_path());
    if (!shipped) shipped = map::locate_default_tiles(std::filesystem::current_path());
    context.default_tiles_folder = shipped.value_or(std::filesystem::path());
    context.cache_folder = cache_folder();
    auto opened = map::open_tile_source(*choice, context);
    if (!opened) return failure(opened.error());
    map::TileSourcePtr source = std::move(opened).value();
    if (choice->kind != map::TileSourceKind::SingleFile &&
        choice->kind != map::TileSourceKind::Procedural) {
        source = std::make_shared<map::OverzoomTileSource>(source);
    }

    const map::TileData data = fetch_blocking(*source, args.tile);
    if (data.status == map::FetchStatus::NotFound) {
        return failure("tile " + args.tile.path() + " not found in " + args.source);
    }
    if (data.status == map::FetchStatus::Failed) {
        return failure("cannot read tile " + args.tile.path() + ": " + data.message);
    }

    std::optional<map::VectorTile> tile;
    std::string error;
    // Failure shows as `tile` staying empty, with the reason in `error`. For a tile that comes
    // decoded, decode_ms measures a copy rather than parsing; it is copied, not moved, because
    // each repetition needs it again.
    auto decode = [&] {
        if (data.decoded) {  // an over-zoomed child comes decoded
            tile = *data.decoded;
            return;
        }
        auto decoded = map::decode_tile(data.bytes, map::DecodeMode::Strict);
        if (decoded) {
            tile = std::move(decoded).value();
        } else {
            error = decoded.error();
        }
    };
    const map::WorldProjection projection(map::tile_center(args.tile));
    map::TileMesh mesh;
    // Dereferences `tile`, so it may run only after a decode has succeeded. The projection is made
    // outside, which leaves its cost out of build_ms.
    auto build = [&] { mesh = map::build_tile_mesh(*tile, args.tile, projection); };

    // This first run also proves that the tile decodes. Its times are the ones reported without
    // --repeat; otherwise they serve as warm-up and the medians replace them, so --repeat 3
    // decodes and builds four times.
    double decode_ms = time_ms(decode);
    if (!tile) return failure("malformed tile " + args.tile.path() + ": " + error);
    double build_ms = time_ms(build);
    if (args.repeat > 0) {
        std::vector<double> decodes, builds;
        for (int i = 0; i < args.repeat; ++i) {
            decodes.push_back(time_ms(decode));
            builds.push_back(time_ms(build));
        }
        decode_ms = median(decodes);
        build_ms = median(builds);
    }

    // Starting from an explicit object makes a tile without layers print {} instead of null. The
    // ordered type prints layers in the order layer_stats gives them.
    nlohmann::ordered_json layers = nlohmann::ordered_json::object();
    for (const auto& s : map::layer_stats(*tile)) {
        layers[s.name] = {{"features", s.features},
                          {"points", s.points},
                          {"lines", s.lines},
                          {"polygons", s.polygons},
                          {"vertices", s.vertices}};
    }
    const nlohmann::ordered_json out = {
        {"layers", layers},
        {"pois", mesh.pois.size()},
        {"mesh", {{"vertices", mesh.vertex_count()}, {"triangles", mesh.triangle_count()}}},
        {"decode_ms", decode_ms},
        {"build_ms", build_ms}};
    // dump() without an indent writes the whole object on one line.
    std::cout << out.dump() << "\n";
    return 0;
}
