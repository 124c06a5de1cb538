// The two-picture toggle: the picture of its starting state from creation, flips by its
// button's operation, and set to a given state.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/shell/toggle_scripte.h"

namespace {

using game::ToggleStates;

TEST(ToggleScripteTest, ShowsOnePictureForItsState) {
    engine::World world;
    engine::SceneObject& on = world.create_object("on");
    engine::SceneObject& off = world.create_object("off");
    auto& toggle = world.create_object("toggle").add_component<game::ToggleScripte>(
        &on, &off, ToggleStates::OFF);
    auto shows = [&](ToggleStates state) {
        return toggle.ARToggle == state && on.active_self() == (state == ToggleStates::ON) &&
               off.active_self() == (state == ToggleStates::OFF);
    };
    EXPECT_TRUE(shows(ToggleStates::OFF));

    EXPECT_TRUE(world.call_operation("ToggleScripte.ClickToggleButton"));
    EXPECT_TRUE(shows(ToggleStates::ON));
    toggle.ClickToggleButton();
    EXPECT_TRUE(shows(ToggleStates::OFF));
    toggle.ClickToggleButton(ToggleStates::OFF);
    EXPECT_TRUE(shows(ToggleStates::OFF));
    toggle.ClickToggleButton(ToggleStates::ON);
    EXPECT_TRUE(shows(ToggleStates::ON));
}

}  // namespace
