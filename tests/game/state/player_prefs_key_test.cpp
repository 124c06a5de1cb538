// The pointer and layout flags: which taps must not reach the map, and the banner height
// hand-off in layout units.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/state/player_prefs_key.h"

namespace {

using game::PlayerPrefsKey;

// Checks when a tap counts as belonging to the interface and how a banner height in pixels is
// turned into layout units. The fixture puts one button in the middle of the screen, and each test
// feeds pointer input, steps the world so that the interface takes it in, and then asks. The close
// time and banner values are kept per world in PlayerPrefsKey, so cases that share a world have to
// reset what they changed.
class PlayerPrefsKeyTest : public ::testing::Test {
  protected:
    PlayerPrefsKeyTest() {
        world_.screen().resize(1080, 1920);
        // A 200 × 200 pixel button in the middle of the screen.
        auto& root = world_.create_object("Canvas");
        root.add_component<engine::RectTransform>();
        root.add_component<engine::Canvas>();
        auto& button = world_.create_object("Button", &root);
        button.add_component<engine::RectTransform>().size_delta = {200, 200};
        button.add_component<engine::Image>();
    }

    engine::World world_;
};

TEST_F(PlayerPrefsKeyTest, TapsJustAfterAPromotionWindowOrOnTheInterfaceNeverReachTheMap) {
    const engine::Vec2 on_button{540, 960}, off_button{100, 100};
    enum class Pointer { None, Touch, Mouse };
    struct Case {
        const char* name;
        double now, closed_at;
        Pointer pointer;
        engine::Vec2 at;
        bool over;
    };
    // A close time of 0 makes the start of the run count as a close, which is why 0.3 s is blocked
    // without any pointer. Once the half second is over, only a touch on the button blocks; the
    // mouse alone does not.
    const std::vector<Case> cases = {
        {"first half second of the run", 0.3, 0, Pointer::None, {}, true},
        {"0.4 s after a window closed", 2.0, 1.6, Pointer::None, {}, true},
        {"0.6 s after a window closed", 2.0, 1.4, Pointer::None, {}, false},
        {"a touch on a button", 2.0, 0, Pointer::Touch, on_button, true},
        {"a touch beside it", 2.0, 0, Pointer::Touch, off_button, false},
        {"only the mouse over a button", 2.0, 0, Pointer::Mouse, on_button, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input& input = world_.input();
        if (c.pointer == Pointer::Touch) input.touch_down(0, c.at);
        if (c.pointer == Pointer::Mouse) input.mouse_move(c.at);
        world_.step(1.0f / 60);
        // Stepping advances the time, so the case's own time is set after the step and just before
        // the question.
        world_.time().time = c.now;
        PlayerPrefsKey::of(world_).MoreCloseTime = static_cast<float>(c.closed_at);
        EXPECT_EQ(PlayerPrefsKey::IsMouseOverUGUI(world_), c.over);
        if (c.pointer == Pointer::Touch) input.touch_up(0, c.at);
        // Lifting the touch, moving the mouse off the button and stepping once more keep this
        // case's pointer from leaking into the next.
        input.mouse_move(off_button);
        world_.step(1.0f / 60);
    }
}

TEST_F(PlayerPrefsKeyTest, IsMouseOverUIAsksTheInterfaceUnderTheMouse) {
    world_.input().mouse_move({540, 960});
    world_.step(1.0f / 60);
    EXPECT_TRUE(PlayerPrefsKey::IsMouseOverUI(world_));
    // The button spans 860 to 1060 vertically, so 1500 lies well outside it.
    world_.input().mouse_move({540, 1500});
    world_.step(1.0f / 60);
    EXPECT_FALSE(PlayerPrefsKey::IsMouseOverUI(world_));
}

TEST_F(PlayerPrefsKeyTest, BannerHeightInPixelsBecomesLayoutUnits) {
    struct Case {
        int width, height;
        float pixels, units;
        bool accepted;
    };
    // Pixels are divided by width ÷ 480: 150 ÷ 2.25 and 100 ÷ 1.5 both give 66.67. A height of 0
    // is refused, which leaves the default 50 and the flag unset.
    for (const Case c : {Case{1080, 1920, 150, 66.67f, true}, Case{720, 1280, 100, 66.67f, true},
                         Case{1080, 1920, 0, 50, false}}) {
        SCOPED_TRACE(c.pixels);
        // Without this reset the refused case would still show the 66.67 and the set flag of the
        // case before it.
        PlayerPrefsKey::of(world_) = PlayerPrefsKey{};
        world_.screen().resize(c.width, c.height);
        PlayerPrefsKey::UpdateBannerHeight(world_, c.pixels);
        EXPECT_NEAR(PlayerPrefsKey::of(world_).BannerHeight, c.units, 0.005f);
        EXPECT_EQ(PlayerPrefsKey::of(world_).AlreadySetBanner, c.accepted);
    }
}

}  // namespace
