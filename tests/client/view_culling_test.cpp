// Which buildings the opening around the line of sight to the avatar can reach.
#include <gtest/gtest.h>

#include "client/view_culling.h"

namespace client {
namespace {

engine::Bounds box_at(engine::Vec3 centre, float half) {
    return {centre - engine::Vec3(half), centre + engine::Vec3(half)};
}

TEST(ViewCulling, TheSightLineReachesBoxesWithinItsRadiusUpToJustPastTheFocus) {
    const engine::Vec3 eye{0, 30, -50}, focus{0, 1, 0};
    struct Case {
        engine::Bounds box;
        bool near;
        const char* what;
    } cases[] = {
        {box_at({0, 15, -25}, 2), true, "on the line"},
        {box_at({4, 15.5f, -25}, 1), true, "a metre from the line, within the radius"},
        {box_at({10, 15.5f, -25}, 1), false, "9 m to the side"},
        {box_at({0, 1, 2.5f}, 0.5f), true, "just past the focus"},
        {box_at({0, 1, 8}, 0.5f), false, "well past the focus"},
        {box_at({0, 31, -60}, 1), false, "behind the camera"},
        {{{-300, 0, -300}, {300, 40, 300}}, true, "a whole tile around both"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(near_sight_line(c.box, eye, focus, 3, 1), c.near) << c.what;
}

}  // namespace
}  // namespace client
