// The tile map on the San Francisco data with two workers: the time from setting the origin at
// the default place until all 25 zoom 16 tiles are handed to the main thread and their objects
// exist, and the main thread's work per frame meanwhile, as its own CPU time, so that a shared
// machine's preemptions do not count (the first frame includes setting the origin):
//   frame_max_ms     the most any frame took until the window was ready
//   busy_median_ms   the median of the frames that made or freed tile objects
//   wall_max_ms      the most any frame took on the wall clock, preemptions included
// Cold: a fresh source and World each time. Re-centre: the origin moves one tile on a built map
// (25 tiles go, 25 come; warm source).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "map/demo_places.h"
#include "map/location_base.h"
#include "map/mercator.h"
#include "map/tile_map.h"
#include "map/tile_source_factory.h"

#include "tile_bench_main.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameTimes {
    std::vector<double> busy_cpu_ms;
    double max_cpu_ms = 0;
    double max_wall_ms = 0;
};

// The shipped tiles, looked for from the benchmark's own folder up (it runs from the build tree).
map::TileSourcePtr san_francisco() {
    const auto folder =
        map::locate_default_tiles(std::filesystem::canonical("/proc/self/exe").parent_path());
    if (!folder) {
        std::fprintf(stderr, "the San Francisco tiles are not installed (npm ci)\n");
        std::exit(1);
    }
    map::TileSourceContext context;
    context.default_tiles_folder = *folder;
    auto source = map::open_map_tile_source({}, context);
    if (!source) {
        std::fprintf(stderr, "no tile source: %s\n", source.error().c_str());
        std::exit(1);
    }
    return *source;
}

struct MapRun {
    engine::World world;
    map::LocationBase* base;
    map::TileMap* tile_map;

    explicit MapRun(map::TileSourcePtr source) {
        base = &world.create_object("Location").add_component<map::LocationBase>();
        tile_map = &world.create_object("Map").add_component<map::TileMap>();
        tile_map->tileSource = std::move(source);
        tile_map->workerThreads = 2;
        world.step(1.0f / 60);
    }

    // Sets the origin and steps frames until the window is ready; returns the milliseconds
    // taken and adds each frame's main-thread time to `frames`.
    double load_window(const map::GeoCoordinate& origin, FrameTimes& frames) {
        const auto start = Clock::now();
        auto frame_start = start;
        double frame_cpu = thread_cpu_ms();
        base->SetOrigin(origin);
        for (;;) {
            const std::size_t objects = world.objects().size();
            world.step(1.0f / 60);
            const double cpu = thread_cpu_ms() - frame_cpu;
            frames.max_cpu_ms = std::max(frames.max_cpu_ms, cpu);
            frames.max_wall_ms = std::max(frames.max_wall_ms, ms_since(frame_start));
            if (world.objects().size() != objects) frames.busy_cpu_ms.push_back(cpu);
            if (tile_map->tiles().size() == 25 && tile_map->ready()) return ms_since(start);
            frame_start = Clock::now();
            frame_cpu = thread_cpu_ms();
        }
    }
};

const map::GeoCoordinate kPlace = map::kDefaultDemoPlace.coordinate;

void report_frames(benchmark::State& state, FrameTimes frames) {
    auto& busy = frames.busy_cpu_ms;
    if (busy.empty()) return;
    std::sort(busy.begin(), busy.end());
    state.counters["frame_max_ms"] = frames.max_cpu_ms;
    state.counters["busy_median_ms"] = busy[busy.size() / 2];
    state.counters["wall_max_ms"] = frames.max_wall_ms;
    state.counters["busy_frames"] =
        static_cast<double>(busy.size()) / static_cast<double>(state.iterations());
}

void BM_TileMapWindowReadyCold(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    FrameTimes frames;
    for (auto _ : state) {
        auto run = std::make_unique<MapRun>(san_francisco());
        state.SetIterationTime(run->load_window(kPlace, frames) / 1000.0);
        run.reset();  // joins the workers outside the measured time
    }
    report_frames(state, std::move(frames));
}

void BM_TileMapRecentre(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    MapRun run(san_francisco());
    FrameTimes ignored, frames;
    run.load_window(kPlace, ignored);
    const map::TileId home = map::tile_at(kPlace.latitude, kPlace.longitude, 16);
    const map::GeoCoordinate places[] = {map::tile_center({home.x + 1, home.y, 16}), kPlace};
    std::size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(run.load_window(places[next++ % 2], frames) / 1000.0);
    }
    report_frames(state, std::move(frames));
}

}  // namespace

BENCHMARK(BM_TileMapWindowReadyCold)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TileMapRecentre)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
    return run_tile_benchmarks(argc, argv);
}
