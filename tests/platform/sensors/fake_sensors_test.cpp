#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "platform/sensors/fake_compass.h"
#include "platform/sensors/fake_motion_sensor.h"
#include "support/muted_log_test.h"

namespace {

using FakeSensorsTest = test_support::MutedLogTest;

TEST_F(FakeSensorsTest, CompassWrapsHeadingsAndReadsZeroWhileDisabled) {
    platform::FakeCompass compass;
    compass.set_heading(350.0f, 13.0f);
    EXPECT_EQ(compass.true_heading(), 0.0f) << "disabled";
    compass.set_enabled(true);
    EXPECT_FLOAT_EQ(compass.true_heading(), 350.0f);
    EXPECT_FLOAT_EQ(compass.magnetic_heading(), 337.0f);

    struct Turn {
        float by;
        float true_heading;
        float magnetic_heading;
    };
    // Turns add up from 350, and the magnetic heading stays 13 below the true one, each wrapped
    // into 0 to 360. So 350 + 20 gives 10 and 10 - 13 gives 357; then 10 - 730 = -720 gives 0, and
    // 0 - 13 gives 347.
    const Turn turns[] = {
        {20.0f, 10.0f, 357.0f}, {-730.0f, 0.0f, 347.0f}, {359.5f, 359.5f, 346.5f}};
    for (const Turn& t : turns) {
        compass.turn(t.by);
        // The comparison is not circular, so a reading just under 360 would fail where 0 is
        // expected.
        EXPECT_NEAR(compass.true_heading(), t.true_heading, 1e-3) << t.by;
        EXPECT_NEAR(compass.magnetic_heading(), t.magnetic_heading, 1e-3) << t.by;
    }
    compass.set_heading(std::nanf(""));
    EXPECT_NEAR(compass.true_heading(), 359.5f, 1e-3);
    EXPECT_TRUE(engine::Log::contains("Fake compass: ignored a heading"));
}

TEST_F(FakeSensorsTest, MotionSensorReadsOnlyWhileEnabledAndRefusesNonsense) {
    platform::FakeMotionSensor motion;
    motion.set_user_acceleration({0.0f, 0.25f, 0.0f});
    motion.set_attitude(engine::quat_angle_axis(90.0f, engine::kUp));
    EXPECT_EQ(motion.user_acceleration(), engine::Vec3(0.0f));
    EXPECT_EQ(motion.attitude(), engine::quat_identity());

    motion.set_enabled(true);
    motion.set_update_interval(0.1f);
    EXPECT_FLOAT_EQ(motion.update_interval(), 0.1f);
    EXPECT_EQ(motion.user_acceleration(), engine::Vec3(0.0f, 0.25f, 0.0f));
    // Comparing by the angle between the rotations allows for rounding in the components.
    EXPECT_NEAR(
        engine::angle_between(motion.attitude(), engine::quat_angle_axis(90.0f, engine::kUp)), 0.0f,
        1e-3);

    motion.set_user_acceleration({std::nanf(""), 1.0f, 0.0f});
    // A quaternion of length zero describes no rotation and cannot be normalised, so it is refused
    // like the NaN above; the count of two below covers one message for each.
    motion.set_attitude(engine::Quat(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(motion.user_acceleration(), engine::Vec3(0.0f, 0.25f, 0.0f));
    EXPECT_NEAR(
        engine::angle_between(motion.attitude(), engine::quat_angle_axis(90.0f, engine::kUp)), 0.0f,
        1e-3);
    EXPECT_EQ(engine::Log::count("Fake motion sensor: ignored"), 2u);
}

}  // namespace
