// One whole World frame against the number of scene objects (100, 1 000, 10 000), in the mix the
// map screen has: map tiles (a tile object with five layer children, each with a renderer, the
// ground with its box), dinosaurs and supply points (a reach trigger, a tap box and a drawn
// child), a few of them walking or turning each frame, the avatar walking through and one
// camera looking down on it. The layout keeps the map's density, so a frame that does the same
// work per object costs ten times as much at 10 000 as at 1 000; a cost that grows faster is
// the engine's. `make bench` reads the ratio from these results.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace {

using namespace engine;

constexpr float kTile = 100;          // metres across a zoom-16 tile
constexpr int kObjectsPerBlock = 10;  // one tile (six objects) and two placed things (four)
constexpr int kLayersPerTile = 5;     // ground, landuse, water, roads, buildings
constexpr float kWalkSpeed = 1.4f;    // metres per second
constexpr int kOneInWalks = 8;        // placed things that wander each frame

// A placed thing that wanders in a small circle, as the dinosaurs do.
class Wander : public Component {
  public:
    Vec3 home{0};
    float phase = 0;
    void update() override {
        phase += world().time().delta_time * 0.5f;
        transform().set_position(home + Vec3(std::cos(phase), 0, std::sin(phase)) * 3.0f);
        transform().set_local_euler_angles({0, phase * 57.3f, 0});
    }
};

// The avatar walks east along the middle of the map.
class Walk : public Component {
  public:
    void update() override {
        transform().translate({kWalkSpeed * world().time().delta_time, 0, 0}, true);
    }
};

struct MapOfObjects {
    World world;

    explicit MapOfObjects(int objects) {
        Log::set_stderr_enabled(false);
        world.random().seed(11);
        auto quad = std::make_shared<Mesh>(make_plane({kTile, kTile}));
        auto box = std::make_shared<Mesh>(make_box({1, 1, 1}));
        const int blocks = std::max(1, objects / kObjectsPerBlock);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(blocks))));
        auto& root = world.create_object("Map");
        for (int b = 0; b < blocks; ++b) {
            const Vec3 centre((b % side - side / 2) * kTile, 0, (b / side - side / 2) * kTile);
            auto& tile = world.create_object("tile", &root);
            tile.transform().set_position(centre);
            for (int l = 0; l < kLayersPerTile; ++l) {
                auto& layer = world.create_object("layer", &tile);
                layer.transform().set_local_position({0, 0.01f * l, 0});
                layer.add_component<MeshRenderer>().mesh = quad;
                if (l == 0) {
                    auto& ground = layer.add_component<BoxCollider>();
                    ground.set_size({kTile, 0.1f, kTile});
                    ground.set_center({0, -0.05f, 0});
                }
            }
            for (int t = 0; t < 2; ++t) {
                auto& thing = world.create_object(t ? "marker" : "dino");
                const Vec3 at = centre + Vec3(world.random().range(-kTile / 2, kTile / 2), 0,
                                              world.random().range(-kTile / 2, kTile / 2));
                thing.transform().set_position(at);
                auto& reach = thing.add_component<SphereCollider>();
                reach.set_radius(4);
                reach.set_is_trigger(true);
                thing.add_component<BoxCollider>().set_size({1, 2, 1});
                auto& figure = world.create_object("figure", &thing);
                figure.add_component<MeshRenderer>().mesh = box;
                if ((2 * b + t) % kOneInWalks == 0) {
                    auto& wander = thing.add_component<Wander>();
                    wander.home = at;
                    wander.phase = static_cast<float>(b);
                }
            }
        }
        auto& avatar = world.create_object("Avatar");
        avatar.add_component<CapsuleCollider>().set_height(1.8f);
        avatar.add_component<Walk>();
        auto& eye = world.create_object("Camera", &avatar);
        eye.transform().set_local_position({0, 60, -60});
        eye.transform().look_at({0, 0, 0});
        auto& camera = eye.add_component<Camera>();
        camera.far_clip = 300;
        world.run_for(0.25);  // starts, first visibility, first physics
    }
};

void BM_Frame(benchmark::State& state) {
    MapOfObjects map(static_cast<int>(state.range(0)));
    for (auto _ : state) map.world.step(1.0f / 60);
    state.counters["objects"] = static_cast<double>(map.world.objects().size());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
