/*
 * Checks which addresses may be passed to the system's opener and how a world routes them there. A
 * recording opener takes the place of the real one, so nothing is launched.
 */
#include "platform/open/system_opener.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "platform/system_devices.h"

namespace platform {
namespace {

TEST(SystemOpener, OnlyPlainAddressesAreHandedOn) {
    struct Case {
        std::string address;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"market://details?id=com.example.app", true},
        {"https://example.com/a b", true},
        {"/home/player/share-1.png", true},
        {"", false},
        {"--help", false},             // would read as xdg-open's own option
        {"https://x\n--evil", false},  // a control character
        {std::string("market://a\0b", 11), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_openable_address(c.address), c.openable) << c.address;
    XdgOpener xdg;
    EXPECT_FALSE(xdg.open("-x").ok());
}

TEST(SystemOpener, TheWorldsOpenerGetsTheAddressAsItIs) {
    engine::World world;
    EXPECT_FALSE(open_address(world, "market://details?id=a.b"));  // no opener installed
    // The test keeps its own shared pointer, so it can read the recorded addresses after the world
    // has been given the opener.
    auto recording = std::make_shared<RecordingOpener>();
    world.service<SystemDevices>().opener = recording;
    EXPECT_TRUE(open_address(world, "market://details?id=a.b"));
    EXPECT_EQ(recording->opened(), std::vector<std::string>{"market://details?id=a.b"});
}

}  // namespace
}  // namespace platform
