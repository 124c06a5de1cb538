// Physics on a map-sized scene: nine ground tiles, dinosaurs and supply points with a reach
// volume and a tap box each, the avatar walking through, and a ball bouncing on the ground:
// about 300 colliders (argument). Measures one whole frame of the World, the trigger search
// (rows and sweep against the plain test of every pair), and one tap ray cast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider_snapshot.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace {

using namespace engine;

constexpr float kTile = 100;  // metres across a map tile, about the size of one at zoom 16

struct MapScene {
    World world;
    SceneObject* avatar = nullptr;
    float walked = 0;

    explicit MapScene(int colliders) {
        Log::set_stderr_enabled(false);
        world.random().seed(7);
        for (int tx = -1; tx <= 1; ++tx)
            for (int tz = -1; tz <= 1; ++tz) {
                auto& ground = world.create_object("Land");
                ground.tag = "Land";
                ground.transform().set_position({tx * kTile, -0.5f, tz * kTile});
                ground.add_component<BoxCollider>().set_size({kTile, 1, kTile});
            }
        auto& player = world.create_object("avatar");
        player.tag = "Player";
        player.add_component<CapsuleCollider>().set_height(1.8f);
        avatar = &player;
        auto& ball = world.create_object("ball");
        ball.transform().set_position({1, 3, 1});
        ball.add_component<SphereCollider>().set_radius(0.2f);
        ball.add_component<Rigidbody>().velocity = {2, 0, 1};
        ball.get_component<SphereCollider>()->bounciness = 0.9f;

        // The rest in pairs: a reach volume and a tap box on each thing placed on the map.
        for (int placed = 11; placed + 2 <= colliders; placed += 2) {
            auto& thing = world.create_object(placed % 4 == 1 ? "dino" : "marker");
            thing.tag = placed % 4 == 1 ? "Dino" : "Markers1";
            thing.transform().set_position({world.random().range(-1.5f * kTile, 1.5f * kTile), 0,
                                            world.random().range(-1.5f * kTile, 1.5f * kTile)});
            auto& reach = thing.add_component<SphereCollider>();
            reach.set_radius(15);
            reach.set_is_trigger(true);
            auto& tap = thing.add_component<BoxCollider>();
            tap.set_size({1.5f, 2, 1.5f});
            tap.set_center({0, 1, 0});
        }
    }

    void frame() {
        walked += 1.4f / 60;  // walking pace
        avatar->transform().set_position(
            {std::sin(walked * 0.05f) * 120, 0.9f, std::cos(walked * 0.03f) * 120});
        world.step(1.0f / 60);
    }
};

void BM_MapFrame(benchmark::State& state) {
    MapScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) scene.frame();  // the ball lands, the pairs settle
    for (auto _ : state) scene.frame();
    state.counters["colliders"] =
        static_cast<double>(scene.world.service<Physics>().colliders().size());
    state.counters["touching"] =
        static_cast<double>(scene.world.service<Physics>().touching_trigger_pairs());
}
BENCHMARK(BM_MapFrame)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void take_snapshot(MapScene& scene, ColliderSnapshot& snapshot) {
    auto& physics = scene.world.service<Physics>();
    snapshot.rebuild(physics.colliders(), physics.bodies());
}

void BM_TriggerSearchRowsAndSweep(benchmark::State& state) {
    MapScene scene(static_cast<int>(state.range(0)));
    ColliderSnapshot snapshot(scene.world);
    take_snapshot(scene, snapshot);
    for (auto _ : state) benchmark::DoNotOptimize(snapshot.search_trigger_pairs());
}
BENCHMARK(BM_TriggerSearchRowsAndSweep)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The baseline: the exact test on every pair with a trigger, after a bounds check.
void BM_TriggerSearchAllPairs(benchmark::State& state) {
    MapScene scene(static_cast<int>(state.range(0)));
    ColliderSnapshot snapshot(scene.world);
    take_snapshot(scene, snapshot);
    const auto& entries = snapshot.entries();
    for (auto _ : state) {
        std::vector<std::pair<Collider*, Collider*>> pairs;
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                const auto& a = entries[i];
                const auto& b = entries[j];
                if ((!a.trigger && !b.trigger) || &a.collider->object() == &b.collider->object())
                    continue;
                if (a.bounds.intersects(b.bounds) && shapes_overlap(a.shape, b.shape))
                    pairs.emplace_back(a.collider, b.collider);
            }
        benchmark::DoNotOptimize(pairs);
    }
}
BENCHMARK(BM_TriggerSearchAllPairs)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TapRaycast(benchmark::State& state) {
    MapScene scene(static_cast<int>(state.range(0)));
    auto& physics = scene.world.service<Physics>();
    float x = 0;
    for (auto _ : state) {
        x = x > 100 ? -100 : x + 0.7f;
        benchmark::DoNotOptimize(physics.raycast(Ray({x, 300, -200}, {0, -300, 200 + x})));
    }
}
BENCHMARK(BM_TapRaycast)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
