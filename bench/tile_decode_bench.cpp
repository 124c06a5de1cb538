// Tile decoding and mesh building on the San Francisco data, the 25-tile window around the
// default place fetched, decoded and built by two workers until every result is handed over,
// and the triangulation of single rings of 128k corners (goal: 150 ms or less each).
// bench/tile_compare.sh runs this beside the reference decoder and prints the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "map/demo_places.h"
#include "map/mercator.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/polygon_triangulator.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_source_factory.h"
#include "map/tile_worker_pool.h"

#include "tile_bench_main.h"

namespace {

// The id and the file's raw, still encoded bytes are kept together, so that a benchmark can decode
// without touching the disk.
struct SfTile {
    map::TileId id;
    std::string bytes;
};

// Searches from the executable's folder first and from the working directory if the link can't be
// read or nothing is found there. With no tiles at all the process exits with status 1, so callers
// always get a folder.
std::filesystem::path sf_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto found = ec ? std::nullopt : map::locate_default_tiles(exe.parent_path());
    if (!found) found = map::locate_default_tiles(std::filesystem::current_path());
    if (!found) {
        std::fprintf(stderr, "the San Francisco tiles are not installed (npm ci)\n");
        std::exit(1);
    }
    return *found;
}

// The files are read once, on the first call, and stay in memory until the program ends, so
// references into the list remain valid. The benchmarks call this before their timed loops, which
// keeps disk reads out of the results.
const std::vector<SfTile>& sf_tiles() {
    static const std::vector<SfTile> tiles = [] {
        std::vector<SfTile> out;
        const auto folder = sf_folder();
        // x is the outer loop, so a benchmark's argument n means x = 5237 + n / 3 and y = 12665 +
        // n % 3. Argument 5, for example, is tile 5238, 12667.
        for (int x = 5237; x <= 5239; ++x) {
            for (int y = 12665; y <= 12667; ++y) {
                std::ifstream in(
                    folder / ("15-" + std::to_string(x) + "-" + std::to_string(y) + ".mvt"),
                    std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                out.push_back({{x, y, 15}, s.str()});
            }
        }
        return out;
    }();
    return tiles;
}

void BM_TileDecode(benchmark::State& state) {
    const SfTile& t = sf_tiles()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto tile = map::decode_tile(t.bytes, map::DecodeMode::Strict);
        benchmark::DoNotOptimize(tile);
    }
    state.SetLabel(t.id.name());
}

void BM_TileDecodeAndBuild(benchmark::State& state) {
    const SfTile& t = sf_tiles()[static_cast<std::size_t>(state.range(0))];
    // The projection is centred on the tile itself and made once, outside the timed loop.
    const map::WorldProjection projection(map::tile_center(t.id));
    for (auto _ : state) {
        auto tile = map::decode_tile(t.bytes, map::DecodeMode::Strict);
        auto mesh = map::build_tile_mesh(*tile, t.id, projection);
        benchmark::DoNotOptimize(mesh);
    }
    state.SetLabel(t.id.name());
}

// Cold every time: a fresh source (no decoded parents kept) and a fresh pool.
void BM_TileWindow25TwoWorkers(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    map::TileSourceContext context;
    context.default_tiles_folder = sf_folder();
    const auto place = map::kDefaultDemoPlace.coordinate;
    const map::TileId centre = map::tile_at(place.latitude, place.longitude, 16);
    const map::WorldProjection projection(map::tile_center(centre));
    for (auto _ : state) {
        // Source and pool are made inside the timed loop, so their setup and teardown count. The
        // pool is declared second and is therefore destroyed first, while the source it was given
        // still exists.
        auto source = map::open_map_tile_source({}, context);
        map::TileWorkerOptions options;
        options.threads = 2;
        map::TileWorkerPool pool(*source, options);
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                pool.request({centre.x + dx, centre.y + dy, 16}, projection);
            }
        }
        std::size_t handed_over = 0;
        // Polls add up until 25 results have arrived, one for each request of the 5 by 5 window.
        // There is no timeout, so the loop relies on every request being answered. Yielding after
        // an incomplete poll lets the workers have the core.
        while (handed_over < 25) {
            handed_over += pool.poll(25).size();
            if (handed_over < 25) std::this_thread::yield();
        }
    }
}

// Rings of 128k corners: a wiggly coast (a third of its corners reflex, none collinear), a
// star whose every other corner points inwards, and a comb of 32k teeth.
std::vector<glm::dvec2> long_ring(int shape) {
    constexpr int kCorners = 128 * 1024;
    std::vector<glm::dvec2> ring;
    if (shape == 2) {
        // Each tooth has four corners, except that the leftmost adds only two, and the base adds
        // the other two: 2 + 4 * 32768 - 2 = 131072, the same count as the other shapes.
        constexpr int teeth = kCorners / 4;
        ring = {{0, 0}, {teeth * 10.0 - 5, 0}};
        // The base runs left to right, so the teeth are walked right to left to keep the ring from
        // crossing itself. Each tooth is 5 wide with its top at 30, and the gaps between teeth are
        // 5 wide and go down to 10.
        for (int t = teeth - 1; t >= 0; --t) {
            ring.push_back({t * 10.0 + 5, 30});
            ring.push_back({t * 10.0, 30});
            if (t > 0) {
                ring.push_back({t * 10.0, 10});
                ring.push_back({t * 10.0 - 5, 10});
            }
        }
        return ring;
    }
    for (int i = 0; i < kCorners; ++i) {
        const double a = 2 * 3.141592653589793 * i / kCorners;
        // The coast's radius swings by 80 in 400 waves, plus a sawtooth of 0, 4 or 8 from one
        // corner to the next. The star alternates between 2000 at even corners and 1800 at odd
        // ones.
        const double r =
            shape == 0 ? 2000.0 + 80 * std::sin(a * 400) + (i % 3) * 4 : (i % 2 ? 1800.0 : 2000.0);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

void BM_TriangulateLongRing(benchmark::State& state) {
    const auto ring = long_ring(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> triangles;
    for (auto _ : state) {
        // The vector is reused across iterations, yet it must end up holding the indices of one
        // triangulation only, as the check after the loop expects.
        map::triangulate_polygon_into(ring, {}, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
    // A simple ring of n corners splits into n - 2 triangles of three indices each, here 3 *
    // 131070 = 393210.
    if (triangles.size() != 3 * (ring.size() - 2)) state.SkipWithError("the ring was not covered");
    // The order must match the shape numbers of long_ring and the range registered below.
    const char* names[] = {"wiggly coast", "star", "comb"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(ring.size()) +
                   " corners");
}

}  // namespace

BENCHMARK(BM_TriangulateLongRing)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, so 0 to 8 covers the nine loaded tiles. The argument indexes the
// list unchecked and must stay in that range.
BENCHMARK(BM_TileDecode)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileDecodeAndBuild)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
// The work happens on the pool's threads, which the main thread's CPU time would miss, so wall
// time is used.
BENCHMARK(BM_TileWindow25TwoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return run_tile_benchmarks(argc, argv);
}
