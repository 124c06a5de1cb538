// Frame cost of the animation services: one frame of N running move tweens (one per object,
// OutBack easing, yoyo forever, as a map full of raised markers), and one frame of N animators
// playing a looping state with a transition they test every frame. The figure to read is the
// time per item: a frame of 60 Hz has 16.7 ms for everything.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.service<engine::Tweens>();
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = world.create_object("marker");
        tweens.local_move_y(o, 0.2f, 1.0f)
            .ease(engine::Ease::OutBack)
            .loops(-1, engine::Loop::Yoyo);
    }
    for (auto _ : state) world.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_AnimatorFrame(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    engine::AnimatorController c;
    c.name = "Dino";
    c.states = {{"Idle", "", 2, true}, {"touchHead", "PartsAni", 1}};
    c.parameters = {engine::AnimatorParameter::integer("TouchType"),
                    engine::AnimatorParameter::trigger("EnterTouch")};
    c.transitions = {{"Idle",
                      "touchHead",
                      {engine::AnimatorCondition::trigger("EnterTouch"),
                       engine::AnimatorCondition::equals("TouchType", 1)}},
                     {"touchHead", "Idle", {}, true, 1}};
    auto controller = std::make_shared<const engine::AnimatorController>(c);
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
        world.create_object("dino").add_component<engine::Animator>().set_controller(controller);
    for (auto _ : state) world.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
