// The avatar: jumping to the origin, glides to each location, the compass turn and jolt steps.
#include <gtest/gtest.h>

#include "game/location/move_avatar_simple.h"
#include "location_world.h"

namespace location_test {
namespace {

class AvatarWorld : public LocationWorld {
  protected:
    AvatarWorld() {
        root = &world.create_object("Avatar");
        figure = &world.create_object("Figure", root);
        mover = &root->add_component<game::MoveAvatarSimple>();
        mover->avatarFigure = figure;
        feed->motionMode = game::LocationMotionMode::Remote;  // the test places the avatar
        world.step(kFrame);
        feed->SetOrigin({kParkLat, kParkLon});
    }
    // Announces the point `east`, `north` world units from the origin as the location.
    void announce(float east, float north) {
        *feed->currentLocation = feed->to_geo(glm::dvec3(east, 0, north));
        feed->AnnounceLocation();
    }
    void jolt(float g) {
        motion->set_user_acceleration({0, g, 0});
        world.step(kFrame);
        motion->set_user_acceleration({0, 0, 0});
        run(1);
    }
    engine::Vec3 at() const { return root->transform().position(); }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* figure = nullptr;
    game::MoveAvatarSimple* mover = nullptr;
};

void expect_at(engine::Vec3 got, engine::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

TEST_F(AvatarWorld, TheFirstLocationPlacesTheAvatarAtOnceAndLaterOnesGlide) {
    announce(30, 40);
    world.step(kFrame);
    expect_at(at(), {30, 0, 40});

    announce(60, 40);
    run(0.25);
    EXPECT_GT(at().x, 31);
    EXPECT_LT(at().x, 59);
    EXPECT_TRUE(mover->IsMoving());
    run(0.3);
    expect_at(at(), {60, 0, 40});
    EXPECT_NEAR(figure->transform().euler_angles().y, 90, 1);  // faces east, where it went
    run(1.1);
    EXPECT_FALSE(mover->IsMoving());  // one second after the glide
}

TEST_F(AvatarWorld, TwoLocationsInQuickSuccessionEndAtTheSecond) {
    announce(1, 1);
    world.step(kFrame);
    announce(10, 0);
    run(0.1);
    announce(-20, 5);
    run(1);
    expect_at(at(), {-20, 0, 5});
}

TEST_F(AvatarWorld, OriginSetJumpsKeepingTheHeight) {
    root->transform().set_position({5, 2, 5});
    feed->SetOrigin({kParkLat + 0.01, kParkLon});
    expect_at(at(), {0, 2, 0});
}

struct JoltCase {
    float g;
    float forward;  // world units along the figure's facing (north)
    bool boots = false;
    bool stopped = false;
};

class Jolt : public AvatarWorld, public ::testing::WithParamInterface<JoltCase> {};

TEST_P(Jolt, AJoltBeyondTheDeadZoneStepsTheAvatarAlongItsFacing) {
    announce(0.5f, 0.5f);  // the avatar stands here, facing north (compass at 0)
    run(2);
    const engine::Vec3 start = at();
    store().IsUseMagicBoots = GetParam().boots;
    store().isCharacterStop = GetParam().stopped;
    jolt(GetParam().g);
    expect_at(at(), start + engine::Vec3(0, 0, GetParam().forward));
    if (GetParam().forward != 0) {  // its own idea of the location moved, the feed's did not
        EXPECT_NEAR(feed->to_world(*mover->CurrentLocation()).z, start.z + GetParam().forward,
                    1e-3);
        EXPECT_NEAR(feed->to_world(*feed->currentLocation).z, start.z, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, Jolt,
                         ::testing::Values(JoltCase{0.2f, 0}, JoltCase{-0.2f, 0},
                                           JoltCase{0.25f, 2.5f}, JoltCase{-0.25f, -2.5f},
                                           JoltCase{0.5f, 0, true},
                                           JoltCase{0.5f, 0, false, true}));

TEST_F(AvatarWorld, TheCompassTurnsTheFigureTheShortWayThroughNorth) {
    announce(0, 1);
    run(2);  // the glide and its pause are over
    figure->transform().set_euler_angles({0, 10, 0});
    compass->set_heading(350);
    world.step(kFrame);
    const float first = figure->transform().euler_angles().y;
    EXPECT_LT(first, 10);  // left, towards 0, not right towards 180
    EXPECT_GT(first, 5);
    run(3);
    EXPECT_NEAR(figure->transform().euler_angles().y, 350, 0.5);
}

}  // namespace
}  // namespace location_test
