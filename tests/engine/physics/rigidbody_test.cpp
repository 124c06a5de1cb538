// Rigid bodies: forces, gravity, kinematic bodies and contact with the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixtures.h"

namespace {

using namespace engine;
using namespace physics_test;

// Steps small worlds and compares the velocity and position of rigid bodies with values worked out
// by hand. Tests of pure motion use bodies without a collider, so no contact can disturb the
// numbers, and they switch off gravity or drag where these would mix in. The contact tests share a
// ball that falls 2.75 m onto a box and comes to rest with its centre one radius, 0.25, above the
// top. Stepping by exactly one fixed step isolates a single update; running for seconds checks
// what many updates add up to.
constexpr float kStep = 0.02f;  // the default fixed step
// Must match the world's default gravity, which pulls along -y.
constexpr float kG = 9.81f;

Rigidbody& body_at(World& world, Vec3 at, float mass = 1) {
    auto& o = world.create_object("body");
    o.transform().set_position(at);
    auto& body = o.add_component<Rigidbody>();
    body.set_mass(mass);
    return body;
}

struct ModeCase {
    ForceMode mode;
    Vec3 expected_velocity;  // after one step, from F = (4, 0, -6) on 2 kg
};

TEST(Rigidbody, EachForceModeOverOneFixedStep) {
    const Vec3 f{4, 0, -6};
    const float m = 2;
    // In numbers: Force gives (0.04, 0, -0.06), Acceleration (0.08, 0, -0.12), Impulse (2, 0, -3)
    // and VelocityChange (4, 0, -6). Only Force and Impulse divide by the mass, and only Force and
    // Acceleration are scaled by the step.
    const ModeCase cases[] = {
        {ForceMode::Force, f / m * kStep},
        {ForceMode::Acceleration, f * kStep},
        {ForceMode::Impulse, f / m},
        {ForceMode::VelocityChange, f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh world for each case, so no velocity or leftover time carries over.
        World world;
        auto& body = body_at(world, {1, 2, 3}, m);
        body.use_gravity = false;
        body.add_force(f, c.mode);
        world.step(kStep);
        EXPECT_EQ(body.velocity, c.expected_velocity);
        EXPECT_EQ(body.transform().position(), Vec3(1, 2, 3) + c.expected_velocity * kStep)
            << "the position moves with the new velocity";
        world.step(kStep);
        EXPECT_EQ(body.velocity, c.expected_velocity) << "a push acts in one step only";
    }
}

TEST(Rigidbody, FallsUnderGravityForOneSecondOfFrames) {
    World world;
    auto& body = body_at(world, {0, 100, 0});
    world.run_for(1.0);  // 60 frames of 1/60 s: 50 fixed steps
    // The sum gives a fall of 9.81 * 0.0004 * 1275 = 5.003 m, while g t^2 / 2 would give 4.905.
    // The tolerance of 1e-3 therefore tells whether the velocity is updated before the position.
    const int n = 50;
    EXPECT_NEAR(body.velocity.y, -kG * kStep * n, 1e-4f);
    // Semi-implicit Euler: step k falls g dt^2 k, so n steps fall g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(body.transform().position().y, 100 - kG * kStep * kStep * n * (n + 1) / 2, 1e-3f);
}

TEST(Rigidbody, KinematicBodyIsMovedOnlyByCode) {
    World world;
    auto& body = body_at(world, {0, 5, 0});
    body.is_kinematic = true;
    body.velocity = {3, 0, 0};
    // Neither this push nor the velocity above may move the body while it is kinematic.
    body.add_force({0, 100, 0}, ForceMode::VelocityChange);
    world.run_for(1.0);
    EXPECT_EQ(body.transform().position(), Vec3(0, 5, 0));
    body.transform().set_position({1, 5, 0});
    world.step(kStep);
    EXPECT_EQ(body.transform().position(), Vec3(1, 5, 0));

    body.is_kinematic = false;  // thrown: gravity takes over with the stored velocity
    body.velocity = {0, 0, 0};
    world.step(kStep);
    // Exactly one step of gravity, about -0.196: the push of 100 given while kinematic was not
    // saved up for later.
    EXPECT_FLOAT_EQ(body.velocity.y, -kG * kStep);
}

TEST(Rigidbody, TimeScaleZeroAndDisabledBodyStandStill) {
    World world;
    auto& paused = body_at(world, {0, 5, 0});
    auto& disabled = body_at(world, {5, 5, 0});
    disabled.set_enabled(false);
    world.time().time_scale = 0;
    // A second of frames passes here, but no simulated time, so even the enabled body must hang
    // still.
    world.run_for(1.0);
    EXPECT_EQ(paused.transform().position(), Vec3(0, 5, 0));
    world.time().time_scale = 1;
    world.run_for(1.0);
    EXPECT_LT(paused.transform().position().y, 5);
    EXPECT_EQ(disabled.transform().position(), Vec3(5, 5, 0));
}

TEST(Rigidbody, AngularVelocityTurnsTheBody) {
    World world;
    auto& body = body_at(world, {0, 0, 0});
    body.use_gravity = false;
    // Drag would slow the spin, and the rate is expected to be still pi at the end. Half a second
    // at pi radians a second makes the 90 degrees checked below.
    body.angular_drag = 0;
    body.add_torque({0, kPi, 0}, ForceMode::VelocityChange);  // half a turn a second about y
    world.run_for(0.5);
    EXPECT_NEAR(angle_between(body.transform().rotation(), quat_from_euler({0, 90, 0})), 0, 0.01f);
    EXPECT_NEAR(body.angular_velocity.y, kPi, 1e-5f);
}

TEST(Rigidbody, BadNumbersAreRefusedAndLogged) {
    Log::set_stderr_enabled(false);
    Log::clear_recent();
    World world;
    auto& body = body_at(world, {0, 0, 0}, 3);
    body.use_gravity = false;
    body.set_mass(0);
    EXPECT_EQ(body.mass(), 3);
    // NaN fails every ordered comparison, so a plain test for mass <= 0 would let it through.
    body.set_mass(NAN);
    EXPECT_EQ(body.mass(), 3);
    // The infinite force must be dropped on its own: the good push added after it still acts in
    // the same step.
    body.add_force({INFINITY, 0, 0});
    body.add_force({1, 0, 0}, ForceMode::VelocityChange);
    world.step(kStep);
    EXPECT_EQ(body.velocity, Vec3(1, 0, 0));
    EXPECT_TRUE(Log::contains("refused"));
    EXPECT_TRUE(Log::contains("not a finite number"));

    body.velocity = {NAN, 0, 0};  // written by some faulty code
    world.step(kStep);
    // The body is stopped but not moved: it stays at x = 0.02, where the step before had left it.
    EXPECT_EQ(body.velocity, Vec3(0));
    EXPECT_EQ(body.transform().position(), Vec3(kStep, 0, 0)) << "kept where it was";
    EXPECT_TRUE(Log::contains("no longer a finite number"));
}

// A ball over a ground box whose top lies at y = 0.
struct BallOverGround : ::testing::Test {
    World world;
    BoxCollider& ground = box(world, "ground", {0, -0.5f, 0}, {20, 1, 20});
    SphereCollider& ball = sphere(world, "ball", {0, 3, 0}, 0.25f);
    Rigidbody& body = ball.object().add_component<Rigidbody>();
    float height() const { return ball.transform().position().y; }
};

TEST_F(BallOverGround, LandsAndStopsSinking) {
    world.run_for(2.0);
    EXPECT_NEAR(height(), 0.25f, 0.01f);
    // One step of gravity is about 0.2 m/s, so a resting ball may show that much between contacts.
    EXPECT_NEAR(body.velocity.y, 0, 0.25f);
    world.run_for(5.0);
    EXPECT_NEAR(height(), 0.25f, 0.01f) << "still resting on the top";
}

TEST_F(BallOverGround, SlidingBallIsStoppedByFriction) {
    body.velocity = {3, 0, 0};
    world.run_for(4.0);
    EXPECT_NEAR(height(), 0.25f, 0.01f);
    EXPECT_LT(glm::length(Vec3(body.velocity.x, 0, body.velocity.z)), 1e-3f);
    // The fall takes about 0.75 s, which at 3 m/s carries the ball some 2.2 m before friction can
    // act.
    EXPECT_GT(ball.transform().position().x, 2) << "it flew on before landing";
}

TEST_F(BallOverGround, BouncyBallRisesAgainAfterAHardLanding) {
    ball.bounciness = 0.8f;
    ground.bounciness = 0.8f;
    world.run_for(0.8);  // the landing, at 7.4 m/s, comes after about 0.7 s
    // At 0.8 of the landing speed the ball leaves at nearly 6 m/s, and gravity takes only about
    // half a metre per second off by now.
    ASSERT_GT(body.velocity.y, 3) << "on its way up again";
    world.run_for(10.0);
    EXPECT_NEAR(height(), 0.25f, 0.01f) << "slow impacts do not bounce: it settles";
}

TEST_F(BallOverGround, TurnedGroundAndAnotherBodyPushBack) {
    ground.transform().set_euler_angles({0, 0, 30});  // a 30 degree slope
    world.run_for(3.0);
    Vec3 p = ball.transform().position();
    // The ball rests or slides on the slope, never inside it.
    float distance_above = glm::dot(p - ground.transform().position(), ground.transform().up());
    // Measured from the box's centre along its own up axis: half the thickness, plus the radius,
    // less 2 cm of allowed sinking.
    EXPECT_GT(distance_above, 0.5f + 0.25f - 0.02f);

    // The centres start 0.3 apart where the radii add up to 0.5. One step must undo most of that
    // overlap, and without gravity the new ball does not fall back into it.
    auto& other = sphere(world, "other", p + Vec3(0, 0.3f, 0), 0.25f);
    auto& other_body = other.object().add_component<Rigidbody>();
    other_body.use_gravity = false;
    world.step(kStep);
    EXPECT_GT(glm::distance(other.transform().position(), ball.transform().position()), 0.45f)
        << "two moving bodies push each other apart";
}

}  // namespace
