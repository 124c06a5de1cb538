// Per-frame costs of the render and interface services: the end-of-frame visibility pass over
// many renderers, and the interface hit test that every tap (and the pointer-over-interface
// query) runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer_visibility.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace {

// Renderers spread on a grid around two cameras, about half of them in view.
void BM_VisibilityPass(benchmark::State& state) {
    engine::Log::set_stderr_enabled(false);
    engine::World world;
    for (int i = 0; i < 2; ++i) {
        auto& cam = world.create_object("cam");
        // The cameras stand at z 0 and z -40, both 30 up and both turned to the point (0, 0, 20),
        // so their views of the grid overlap without being equal.
        cam.transform().set_position({0, 30, -40.0f * float(i)});
        cam.transform().look_at({0, 0, 20});
        cam.add_component<engine::Camera>();
    }
    auto mesh = std::make_shared<engine::Mesh>(engine::make_box({2, 2, 2}));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = world.create_object("dino");
        // Forty columns 6 apart run from x -120 to 114, and each further forty objects start a new
        // row 6 deeper in z. Object 41, for example, lands in column 1 of row 1, at x -114 and z
        // -54.
        o.transform().set_position({float(i % 40) * 6 - 120, 0, float(i / 40) * 6 - 60});
        o.add_component<engine::MeshRenderer>().mesh = mesh;
    }
    auto& visibility = world.service<engine::RendererVisibility>();
    for (auto _ : state) visibility.update();
    // Counting one item per renderer turns the rate into a cost per renderer, so the runs with 100
    // and 1000 can be compared directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VisibilityPass)->Arg(100)->Arg(1000);

// A map screen's worth of widgets: panels of rows of buttons with labels.
void BM_UiHitTest(benchmark::State& state) {
    engine::World world;
    world.screen().resize(1080, 1920);
    auto& root = world.create_object("Canvas");
    root.add_component<engine::RectTransform>();
    root.add_component<engine::Canvas>();
    const int panels = static_cast<int>(state.range(0));
    for (int p = 0; p < panels; ++p) {
        auto& panel = world.create_object("panel", &root);
        auto& rt = panel.add_component<engine::RectTransform>();
        rt.anchor_min = {0, 0};
        rt.anchor_max = {1, 1};
        rt.size_delta = {-40, -40};
        panel.add_component<engine::Image>();
        // Even panels stay active and odd ones are switched off with their buttons and labels, so
        // the tree holds inactive branches as well.
        panel.set_active(p % 2 == 0);
        for (int row = 0; row < 10; ++row) {
            auto& button = world.create_object("button", &panel);
            auto& brt = button.add_component<engine::RectTransform>();
            // Rows sit 150 apart, from -700 to 650, and a button is 120 high, which leaves a gap
            // of 30 between neighbours.
            brt.anchored_position = {0, float(row) * 150 - 700};
            brt.size_delta = {600, 120};
            button.add_component<engine::Image>();
            auto& label = world.create_object("label", &button);
            label.add_component<engine::RectTransform>().size_delta = {500, 80};
            label.add_component<engine::Image>();
        }
    }
    auto& ui = world.service<engine::UiService>();
    // The point is the middle of the 1080 by 1920 screen set above. DoNotOptimize keeps the
    // compiler from dropping a call whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(ui.hit_test({540, 960}));
    // A panel counts as 21 widgets: itself, ten buttons and ten labels. Inactive panels are
    // counted too, so 4 panels give 84 items per pass.
    state.SetItemsProcessed(state.iterations() * panels * 21);
}
BENCHMARK(BM_UiHitTest)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
