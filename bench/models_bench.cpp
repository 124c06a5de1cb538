// The figures' cost: building a dinosaur kind's meshes from its recipe (paid once per kind and
// run), and making a map dinosaur from its template when a tile spawns one, with the kind's
// meshes already shared (the usual case) and with a library that must build them first (the
// first spawn of each kind). Counters give the drawn size of a figure.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/dino_figure.h"
#include "game/content/models/dino_recipes.h"
#include "game/content/models/model_templates.h"
#include "game/content/models/player_figure.h"

namespace {

void count_geometry(benchmark::State& state, const game::models::FigureModel& figure) {
    std::size_t vertices = 0, triangles = 0;
    for (const auto& group : figure.groups) {
        vertices += group.mesh->vertex_count();
        triangles += group.mesh->triangle_count();
    }
    state.counters["vertices"] = double(vertices);
    state.counters["triangles"] = double(triangles);
}

// Every kind in turn; the counters are those of the last one built.
void BM_BuildDinoFigure(benchmark::State& state) {
    const auto& recipes = game::models::dino_recipes();
    std::size_t kind = 0;
    game::models::FigureModel figure;
    for (auto _ : state) {
        figure = game::models::build_dino_figure(recipes[kind]);
        benchmark::DoNotOptimize(figure.groups.data());
        kind = (kind + 1) % recipes.size();
    }
    count_geometry(state, figure);
}
BENCHMARK(BM_BuildDinoFigure)->Unit(benchmark::kMicrosecond);

void BM_BuildPlayerFigure(benchmark::State& state) {
    game::models::FigureModel figure;
    for (auto _ : state) {
        figure = game::models::build_player_figure();
        benchmark::DoNotOptimize(figure.groups.data());
    }
    count_geometry(state, figure);
}
BENCHMARK(BM_BuildPlayerFigure)->Unit(benchmark::kMicrosecond);

// A map dinosaur made and removed again, cycling through the kinds. Argument 1: the kind's
// meshes are shared from earlier spawns; 0: a fresh World each time builds them anew.
void BM_SpawnMapDinosaur(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    const bool shared = state.range(0) == 1;
    auto world = std::make_unique<engine::World>();
    game::models::register_model_templates(*world);
    int kind = 0;
    for (auto _ : state) {
        if (!shared) {
            state.PauseTiming();
            world = std::make_unique<engine::World>();
            game::models::register_model_templates(*world);
            state.ResumeTiming();
        }
        auto* animal = world->service<engine::Resources>().instantiate(
            game::models::animal_template_path(kind), engine::Vec3(0), engine::quat_identity());
        benchmark::DoNotOptimize(animal);
        world->destroy_immediate(*animal);
        kind = (kind + 1) % game::kDinoKindCount;
    }
}
BENCHMARK(BM_SpawnMapDinosaur)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
