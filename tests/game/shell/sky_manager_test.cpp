// The time-of-day sky: the look is picked by the local hour when the scene starts (tint, fog,
// sky material) and stays put as the clock moves on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/render/render_settings.h"
#include "engine/world.h"
#include "game/shell/sky_manager.h"

namespace {

using engine::Color;
using game::SkyManager;

// The constructor fixes the clock and fills the lists before it runs one frame, because the
// manager picks its look as it starts in that frame. Lists filled later would not be seen.
struct SkyScene {
    explicit SkyScene(int hour, int minute, int looks = 5, bool light = false) {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        engine::DateTime local;
        local.year = 2024;
        local.month = 6;
        local.day = 3;
        local.hour = hour;
        local.minute = minute;
        world.set_clock(engine::ManualClock::at_local(local, std::chrono::hours(2)));
        // The shade starts on a material that others could share, so a test can tell whether the
        // tint went into the shade's own material or leaked into the common one.
        shade.set_shared_material(shared_shade);
        for (int i = 0; i < looks; ++i) {
            auto sky = std::make_shared<engine::Material>();
            sky->name = "sky" + std::to_string(i);
            sky_manager.SkyMaterials.push_back(sky);
            // Values grow with the index so that no two looks can be confused: look 3 has a tint
            // alpha of 0.3, a fog red of 0.6 and, when lit, a daylight of 0.8.
            sky_manager.BlackColors.push_back(Color(0, 0, 0, 0.1f * i));
            sky_manager.FogColors.push_back(Color(0.2f * i, 0.5f, 0.5f, 1));
            if (!light) continue;
            sky_manager.Daylight.push_back(0.2f + 0.2f * i);
            sky_manager.AmbientColors.push_back(Color(0.1f * i, 0.1f, 0.2f, 1));
        }
        sky_manager.BlackRender = &shade;
        world.step(1.0f / 60);
    }
    engine::RenderSettings& settings() { return world.service<engine::RenderSettings>(); }
    // `look` must be below the number of looks the scene was built with, as the lists are indexed
    // unchecked. The skybox is compared by pointer, so it must be the very material from the list.
    bool shows(int look) {
        return settings().skybox == sky_manager.SkyMaterials[look] &&
               settings().fog_color == sky_manager.FogColors[look] &&
               shade.material().get_color("_TintColor") == sky_manager.BlackColors[look];
    }

    // Declared first because the shade and the manager below are references to components living
    // in this world.
    engine::World world;
    std::shared_ptr<engine::Material> shared_shade = std::make_shared<engine::Material>();
    engine::MeshRenderer& shade =
        world.create_object("shade").add_component<engine::MeshRenderer>();
    SkyManager& sky_manager = world.create_object("sky").add_component<SkyManager>();
};

TEST(SkyManagerTest, TheLocalHourPicksTheLook) {
    struct Case {
        int hour, minute, look;
    };
    // Each band is tried at its first and last minute. The looks climb from 0 at midnight to 4 at
    // 10:00 and come back down the same way, so 4:59 still gives 1 and 5:00 gives 2.
    const std::vector<Case> cases = {
        {0, 0, 0},  {2, 59, 0},  {3, 0, 1},  {4, 59, 1},  {5, 0, 2},  {7, 59, 2},
        {8, 0, 3},  {9, 59, 3},  {10, 0, 4}, {13, 59, 4}, {14, 0, 3}, {16, 59, 3},
        {17, 0, 2}, {19, 59, 2}, {20, 0, 1}, {21, 59, 1}, {22, 0, 0}, {23, 59, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        SkyScene scene(c.hour, c.minute);
        EXPECT_TRUE(scene.shows(c.look));
    }
}

TEST(SkyManagerTest, TheLookStaysAsTheClockMovesOnAndOtherShadesKeepTheirTint) {
    SkyScene scene(9, 59);
    // Ends at 10:01, an hour at which a newly started scene would get look 4.
    scene.world.run_for(120);  // past 10:00
    EXPECT_TRUE(scene.shows(3));
    EXPECT_FALSE(scene.shared_shade->has_color("_TintColor"));
}

TEST(SkyManagerTest, TheHourSetsTheDaylightAndAmbientLightWhenTheSceneGivesThem) {
    // 23:00 is look 0, with daylight 0.2; 12:00 is look 4, with 0.2 + 0.2 * 4 = 1.0 and an ambient
    // red of 0.4. The third scene has no light lists and must keep the engine's defaults.
    SkyScene night(23, 0, 5, true), noon(12, 0, 5, true), unlit(23, 0);
    EXPECT_FLOAT_EQ(night.settings().daylight, 0.2f);
    EXPECT_EQ(night.settings().ambient_light, Color(0, 0.1f, 0.2f, 1));
    EXPECT_FLOAT_EQ(noon.settings().daylight, 1.0f);
    EXPECT_EQ(noon.settings().ambient_light, Color(0.4f, 0.1f, 0.2f, 1));
    EXPECT_FLOAT_EQ(unlit.settings().daylight, engine::RenderSettings().daylight);
    EXPECT_EQ(unlit.settings().ambient_light, engine::RenderSettings().ambient_light);
}

TEST(SkyManagerTest, AShortListLeavesThatPartAsItWas) {
    // Noon asks for index 4 but the lists end at 1. The manager logs this and does not fall back
    // on the last entry.
    SkyScene scene(12, 0, 2);
    EXPECT_TRUE(engine::Log::contains("SkyMaterials has 2 entries, look 4 needs 5"));
    EXPECT_EQ(scene.settings().skybox, nullptr);
    EXPECT_EQ(scene.settings().fog_color, engine::RenderSettings().fog_color);
}

}  // namespace
