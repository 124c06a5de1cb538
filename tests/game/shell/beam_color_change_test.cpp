// The beam pulse: its own material's main colour goes to the second colour in one second and
// back in the next (the way back mirrors the way there), for ever; the material it shared with
// other beams is left alone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/tween/ease.h"
#include "engine/world.h"
#include "game/shell/beam_color_change.h"

namespace {

using engine::Color;

TEST(BeamColorChangeTest, PulsesThereAndBackForEver) {
    engine::World world;
    auto shared = std::make_shared<engine::Material>();
    shared->color = Color(1, 1, 1, 1);
    engine::SceneObject& beam = world.create_object("beam");
    auto& renderer = beam.add_component<engine::MeshRenderer>();
    renderer.set_shared_material(shared);
    auto& pulse = beam.add_component<game::BeamColorChange>();
    pulse.renderer = &renderer;
    pulse.color = Color(0, 0.5f, 1, 0.2f);
    world.step(1.0f / 60);  // starts
    ASSERT_TRUE(pulse.mat);
    ASSERT_NE(pulse.mat, shared);

    const Color from(1, 1, 1, 1);
    const float eased_half = engine::evaluate(engine::Ease::Default, 0.5f);
    struct Sample {
        double at;     // seconds of the pulse
        float toward;  // share of the way from the beam's colour to the second colour
    };
    const Sample samples[] = {
        {0.5, eased_half}, {1.0, 1}, {1.5, eased_half}, {2.0, 0}, {3.0, 1}, {4.0, 0},
    };
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        world.run_for(s.at - now);
        now = s.at;
        const Color expected = engine::lerp(from, pulse.color, s.toward);
        EXPECT_NEAR(pulse.mat->color.r, expected.r, 1e-3);
        EXPECT_NEAR(pulse.mat->color.g, expected.g, 1e-3);
        EXPECT_NEAR(pulse.mat->color.a, expected.a, 1e-3);
    }
    EXPECT_EQ(shared->color, from);
    EXPECT_EQ(renderer.shared_material(), pulse.mat);
}

}  // namespace
