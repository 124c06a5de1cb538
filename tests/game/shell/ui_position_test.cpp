// The screen-position adapter: a toolkit container below the safe area and the banner, anchored
// rectangles in portrait and landscape, and re-application when the banner height arrives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/shell/ui_position.h"
#include "game/state/player_prefs_key.h"

namespace {

using game::PlayerPrefsKey;
using game::UIPosition;
using game::UIType;

// Places interface containers with the screen-position adapter and compares the resulting
// coordinates with hand-worked layout units, in which the shorter screen side counts as 480. The
// fixture sets the screen size and safe area together, and its two helpers build either a toolkit
// container's adapter or a rectangle under its own canvas. The tests then drive the adapter in
// three ways: by a direct call, by world ticks, and by the arrival of a banner height. Safe area
// and banner height are state shared through PlayerPrefsKey of the same world, so they have to be
// set before the adapter is applied.
class UIPositionTest : public ::testing::Test {
  protected:
    UIPositionTest() { screen(1080, 1920); }

    void screen(int width, int height) {
        world_.screen().resize(width, height);
        // The safe area is reset to the whole screen on every size change, so a case that needs an
        // unsafe strip must shrink it after this call.
        PlayerPrefsKey::of(world_).SafeArea = {0, 0, float(width), float(height)};
    }
    UIPosition& toolkit_adapter(engine::SceneObject& container) {
        auto& adapter = world_.create_object("Adapter").add_component<UIPosition>();
        adapter.ContainerToolkitUI = &container;
        adapter.Offset = {0, -40, 0};
        return adapter;
    }
    // Each call builds a new canvas, so the rectangles of earlier cases stay in the world but
    // share no parent with the new one.
    engine::RectTransform& anchored(engine::Vec2 anchor_min, engine::Vec2 anchor_max) {
        auto& root = world_.create_object("Canvas");
        root.add_component<engine::RectTransform>();
        root.add_component<engine::Canvas>();
        auto& rect =
            world_.create_object("Container", &root).add_component<engine::RectTransform>();
        rect.anchor_min = anchor_min;
        rect.anchor_max = anchor_max;
        return rect;
    }

    engine::World world_;
};

TEST_F(UIPositionTest, AToolkitContainerSitsBelowTheUnsafeHeightAndTheBanner) {
    struct Case {
        float safe_height;
        bool banner_adapt;
        float y;
    };
    // a = 1920 ÷ (1080 ÷ 480) = 853.33; with the whole screen safe y = 426.67 − 40.
    for (const Case c : {Case{1920, false, 386.67f}, Case{1920, true, 320.0f},
                         Case{1820, false, 386.67f - 44.44f}}) {
        SCOPED_TRACE(c.safe_height);
        PlayerPrefsKey::of(world_).SafeArea.height = c.safe_height;
        PlayerPrefsKey::of(world_).BannerHeight =
            200.0f / 3;  // 66.67, a 150-pixel banner on this screen
        auto& container = world_.create_object("Hud");
        // The start values 5 and 7 differ from the offset's zeros, so the checks on x and z can
        // tell an overwritten coordinate from an untouched one.
        container.transform().set_local_position({5, 0, 7});
        auto& adapter = toolkit_adapter(container);
        adapter.IsBannerAdapt = c.banner_adapt;
        adapter.SetToolkitUI();
        EXPECT_NEAR(container.transform().local_position().y, c.y, 0.01f);
        EXPECT_EQ(container.transform().local_position().x, 0) << "x and z come from the offset";
        EXPECT_EQ(container.transform().local_position().z, 0);
    }
    auto& unset = world_.create_object("Adapter").add_component<UIPosition>();
    unset.ForceUpdate();  // no container: nothing happens
}

// In portrait the side anchors add half the width: −240 + 10 = −230 on the left and 240 + 10 = 250
// on the right. In landscape the left value is 373.33 − 426.67 + 10 = −43.33 and the right one is
// 426.67 − 373.33 + 10 = 63.33. Anchors that match no rule leave the coordinate at 0, without the
// offset.
TEST_F(UIPositionTest, AnchoredRectanglesArePlacedByTheirAnchors) {
    struct Case {
        const char* name;
        int width, height;
        engine::Vec2 anchor_min, anchor_max;
        float x, y;
    };
    // Offset (10, −40, 5). Portrait 1080 × 1920: a = 853.33, top y = 386.67. Landscape
    // 1920 × 1080 with a safe height of 1080: L = 853.33, v = 0.4375, L × v = 373.33.
    const std::vector<Case> cases = {
        {"portrait bottom left", 1080, 1920, {0, 0}, {0, 0}, -230, -466.67f},
        {"portrait stretched, centred", 1080, 1920, {0, 0.5f}, {1, 0.5f}, 10, 386.67f},
        {"portrait centre-middle takes the top rule",
         1080,
         1920,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         10,
         386.67f},
        {"portrait top right", 1080, 1920, {1, 1}, {1, 1}, 250, 386.67f},
        {"portrait other x", 1080, 1920, {0.25f, 1}, {0.25f, 1}, 0, 386.67f},
        {"landscape bottom left", 1920, 1080, {0, 0}, {0, 0}, -43.33f, -280},
        {"landscape centre, stretched y", 1920, 1080, {0.5f, 0}, {0.5f, 1}, 383.33f, -40},
        {"landscape top right", 1920, 1080, {1, 1}, {1, 1}, 63.33f, 200},
        {"landscape other", 1920, 1080, {0.25f, 0.75f}, {0.25f, 0.75f}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen(c.width, c.height);
        PlayerPrefsKey::of(world_).BannerHeight = 66.67f;  // never applied to anchored rectangles
        auto& rect = anchored(c.anchor_min, c.anchor_max);
        auto& adapter = world_.create_object("Adapter").add_component<UIPosition>();
        adapter.CurrentUIType = UIType::UGUI;
        adapter.ContainerUGUI = &rect;
        adapter.Offset = {10, -40, 5};
        // Banner adaptation is switched on deliberately: the expected y values contain no banner
        // height, so they fail if it is ever subtracted here.
        adapter.IsBannerAdapt = true;
        adapter.ForceUpdate();
        EXPECT_NEAR(adapter.SetVec.x, c.x, 0.01f);
        EXPECT_NEAR(adapter.SetVec.y, c.y, 0.01f);
        EXPECT_EQ(adapter.SetVec.z, 5);
        EXPECT_NEAR(rect.local_position().x, c.x, 0.01f);
        EXPECT_NEAR(rect.local_position().y, c.y, 0.01f);
    }
}

TEST_F(UIPositionTest, AnAdapterThatStoppedTickingStillFollowsTheBannerHeight) {
    auto& still = world_.create_object("Hud");
    auto& moving = world_.create_object("Compass");
    // Both adapters share the same setup and differ in their flags: the first adapts to the banner
    // but ticks once, the second ignores the banner and ticks on.
    auto& once = toolkit_adapter(still);
    once.IsBannerAdapt = true;
    auto& every_frame = toolkit_adapter(moving);
    every_frame.IsUpdate = true;
    world_.step(1.0f / 60);
    world_.step(1.0f / 60);
    EXPECT_FALSE(once.enabled()) << "without IsUpdate the tick switches itself off";
    EXPECT_NEAR(still.transform().local_position().y, 386.67f - 50, 0.01f);

    // No step follows this call, so the move from 336.67 to 320 has to come from the banner update
    // itself reaching a disabled adapter.
    PlayerPrefsKey::UpdateBannerHeight(world_, 150);
    EXPECT_NEAR(still.transform().local_position().y, 320, 0.01f);

    // Writing the safe area directly notifies nobody, so only the adapter that still ticks picks
    // it up and the other stays at 320.
    PlayerPrefsKey::of(world_).SafeArea.height = 1820;
    world_.step(1.0f / 60);
    EXPECT_NEAR(moving.transform().local_position().y, 386.67f - 44.44f, 0.01f)
        << "re-applied each frame";
    EXPECT_NEAR(still.transform().local_position().y, 320, 0.01f);
}

}  // namespace
