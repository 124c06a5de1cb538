// The game's own run on the map screen, in-process and headless as `dinoroam --headless` plays
// it: the start-up scenes, the map scene with its 25 San Francisco tiles, the avatar, the
// dinosaurs and supply points, the heads-up display, standing at the default place. Reports:
//   first_tile_ms    wall time from assembling the run until the first tile is built
//   tick_median_ms   the median main-thread time of one World frame once the window is ready
//   tick_p99_ms      its 99th percentile
// Frames are timed as the main thread's own CPU time, so a shared machine's preemptions do not
// count. One run per benchmark: the figures are the run's, not an average of repetitions.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../tests/support/temp_folder.h"
#include "engine/log.h"
#include "engine/script/script_context.h"
#include "engine/world.h"
#include "game/shell/app.h"
#include "map/map_tile.h"
#include "map/tile_map.h"

#include "tile_bench_main.h"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool some_tile_built(engine::World& world) {
    auto* tiles = world.find_object_of_type<map::TileMap>();
    if (!tiles) return false;
    for (const map::MapTile* t : tiles->tiles())
        if (t && t->loaded()) return true;
    return false;
}

bool window_ready(engine::World& world) {
    auto* tiles = world.find_object_of_type<map::TileMap>();
    return tiles && tiles->tiles().size() >= 25 && tiles->ready();
}

void BM_MapScreenTick(benchmark::State& state) {
    constexpr double kSettle = 1.0;  // game seconds after the window is ready before timing
    double first_tile_ms = -1;
    std::vector<double> ticks;
    for (auto _ : state) {
        test_support::TempFolder folder;
        const auto started = Clock::now();
        game::AppConfig config;
        config.headless = true;
        config.data_folder = folder.path();
        config.demo_script = "wait 3\npress UIMapController.CloseWarningPanel\nwait 30\n";
        game::App app(std::move(config));
        if (app.start() != game::kExitOk) {
            state.SkipWithError("the run did not start");
            return;
        }
        engine::World& world = app.world();
        double ready_at = -1;
        auto frame = [&] {
            const double cpu = thread_cpu_ms();
            world.step(engine::ScriptContext::kFrameStep);
            const double took = thread_cpu_ms() - cpu;
            if (first_tile_ms < 0 && some_tile_built(world))
                first_tile_ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            if (ready_at < 0 && window_ready(world)) ready_at = world.time().time;
            if (ready_at >= 0 && world.time().time > ready_at + kSettle) ticks.push_back(took);
            return true;
        };
        if (app.run(frame) != game::kExitOk) {
            state.SkipWithError("the run failed");
            return;
        }
    }
    if (ticks.empty() || first_tile_ms < 0) {
        state.SkipWithError("the map's tiles never arrived");
        return;
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["first_tile_ms"] = first_tile_ms;
    state.counters["tick_median_ms"] = ticks[ticks.size() / 2];
    state.counters["tick_p99_ms"] = ticks[ticks.size() * 99 / 100];
    state.counters["timed_frames"] = static_cast<double>(ticks.size());
}
BENCHMARK(BM_MapScreenTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_tile_benchmarks(argc, argv);
}
