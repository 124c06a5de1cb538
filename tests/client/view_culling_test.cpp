// Which buildings the opening around the line of sight to the avatar can reach.
#include <gtest/gtest.h>

#include "client/view_culling.h"

#include <glm/gtc/matrix_transform.hpp>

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

TEST(ViewCulling, AScreenBoxHoldsWhatTheBoxCoversAndGivesUpBehindTheCamera) {
    // A camera at the origin looking down -z with a 90 degree view on a 100 x 100 screen: a point
    // at depth d and height h lands h / d of the half-screen above the middle (a box 10 m ahead
    // spanning 0.2 to 0.4 of the half-screen covers pixels 60 to 70, so 59 to 71 grown).
    const engine::Mat4 view_projection =
        glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 1000.0f) *
        glm::lookAt(engine::Vec3(0), engine::Vec3(0, 0, -1), engine::Vec3(0, 1, 0));
    struct Case {
        engine::Bounds box;
        PixelBox expected;
        const char* what;
    } cases[] = {
        {{{-1.02f, -1.02f, -10}, {1.02f, 1.02f, -10}}, {43, 43, 14, 14}, "ahead, a pixel grown"},
        {{{2.02f, 2.02f, -10}, {3.98f, 3.98f, -10}}, {59, 59, 12, 12}, "up and to the right"},
        {{{-50, -1.02f, -10}, {50, 1.02f, -10}}, {0, 43, 100, 14}, "wider than the view: clamped"},
        {{{30, 30, -10}, {40, 40, -10}}, {}, "wholly off screen"},
        {{{-1, -1, -10}, {1, 1, 5}}, {0, 0, 100, 100}, "reaching behind the camera"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_box(c.box, view_projection, 100, 100), c.expected) << c.what;
}

TEST(ViewCulling, ATransformedBoxHoldsTheMovedTurnedAndScaledCorners) {
    const engine::Bounds box{{0, 0, 0}, {4, 2, 1}};
    const engine::Mat4 matrix =
        glm::scale(glm::rotate(glm::translate(engine::Mat4(1), engine::Vec3(10, 0, -5)),
                               glm::radians(90.0f), engine::Vec3(0, 1, 0)),
                   engine::Vec3(2));
    const engine::Bounds moved = transformed(box, matrix);
    // Turned a quarter about y, x becomes -z and z becomes x; doubled; then moved.
    const engine::Bounds expected{{10, 0, -13}, {12, 4, -5}};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(moved.min[axis], expected.min[axis], 1e-4f) << axis;
        EXPECT_NEAR(moved.max[axis], expected.max[axis], 1e-4f) << axis;
    }
}

}  // namespace
}  // namespace client
