// Map taps: the checks that make a tap count (not over the interface, a main camera, a new
// touch, the map state OnMap, a ray that hits), then what each tag does: supply points pay and
// cool down or answer "later" or the distance prompt, dinosaurs open the catch screen (taking
// them off their tile) or the shop or the distance prompt, the ground moves the tap marker.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/world.h"
#include "game/mapscreen/player_controller.h"
#include "game/mapscreen/touch_range.h"
#include "game/mapscreen/ui_map_controller.h"
#include "game/population/marker_timer.h"
#include "game/state/state_world.h"

namespace mapscreen_test {
namespace {

using MapState = game::UIMapController::MapState;

class PlayerControllerTest : public state_test::StateWorld {
  protected:
    PlayerControllerTest() {
        auto& eye = world().create_object("MapCamera");
        eye.tag = "MainCamera";
        eye.add_component<engine::Camera>();  // at the origin, looking north (+z)
        auto& ui = world().create_object("UIMapController");
        for (auto* panel : {&shop, &prompt, &distance_prompt, &later_prompt}) {
            *panel = &world().create_object("panel", &ui);
            (*panel)->set_active(false);
        }
        controller = &ui.add_component<game::UIMapController>();
        controller->ShopPanel = shop;
        controller->ShowPrompt = prompt;
        controller->PromptOne = distance_prompt;
        controller->PromptTwo = later_prompt;
        auto& avatar = world().create_object("Avatar");
        auto& handler = world().create_object("PlayerController", &avatar);
        auto& marker = world().create_object("TapMarker");
        marker.transform().set_position({0, 0.3f, 0});
        tap_marker = &marker.add_component<engine::ParticleEffect>();
        tap_marker->play_on_awake = false;
        handler.add_component<game::PlayerController>().clickParticle = tap_marker;
        world().run_for(0.6);  // past the half second in which taps after a promotion are swallowed
    }

    // A tappable box straight ahead at distance `z`, tagged `tag`, with a TouchRange of `type`
    // on its parent (the object a tile would hold).
    game::TouchRange& place(const char* tag, game::MarkerType type, float z) {
        auto& tile = world().create_object("10-20-16");
        auto& root = world().create_object("root", &tile);
        root.layer = engine::Layers::kIgnoreRaycast;
        auto& range = root.add_component<game::TouchRange>();
        range.markerType = type;
        auto& part = world().create_object("part", &root);
        part.tag = tag;
        part.transform().set_position({0, 0, z});
        part.add_component<engine::BoxCollider>().set_size({2, 2, 2});
        if (type == game::MarkerType::MARKER) {
            auto& timer = part.add_component<game::MarkerTimer>();
            timer.initMarker("1.0000_2.0000");
            range.markerTimer = &timer;
        }
        return range;
    }

    void tap_centre() { tap_at({540, 960}); }

    void tap_at(engine::Vec2 point) {
        world().input().touch_down(0, point);
        world().step(1.0f / 60);
        world().input().touch_up(0, point);
        world().step(1.0f / 60);
    }

    game::UIMapController* controller = nullptr;
    engine::SceneObject *shop = nullptr, *prompt = nullptr, *distance_prompt = nullptr,
                        *later_prompt = nullptr;
    engine::ParticleEffect* tap_marker = nullptr;
};

TEST_F(PlayerControllerTest, ADinosaurInReachOpensTheCatchWithTwoBallsTheShopWithOne) {
    game::TouchRange& dino = place("Dino", game::MarkerType::DINO, 10);
    dino.dinoInfo = std::make_shared<game::DinoInfo>(world(), 4);
    game::SimpleAnimalDate memory;
    store().dinos["10-20-16"] = memory;

    tap_centre();  // out of reach: the distance prompt whatever the balls
    EXPECT_TRUE(prompt->active_self() && distance_prompt->active_self());
    EXPECT_EQ(controller->CurrentMapState(), MapState::OnMap);

    dino.clickAble = true;
    store().set_User_dinoball(1);
    tap_centre();
    EXPECT_TRUE(shop->active_self());
    EXPECT_EQ(store().dinos["10-20-16"].markerType, game::MarkerType::DINO);
    shop->set_active(false);

    store().set_User_dinoball(2);
    tap_centre();
    EXPECT_EQ(controller->CurrentMapState(), MapState::OnCatch);
    EXPECT_EQ(store().dinos["10-20-16"].markerType, game::MarkerType::NONE);
    EXPECT_EQ(store().getCurrentDinoInfo(), dino.dinoInfo);
    EXPECT_EQ(controller->CatchAnimal.get(), &dino.object());
}

TEST_F(PlayerControllerTest, AReadySupplyPointInReachPaysOnceThenSaysLater) {
    game::TouchRange& supply = place("Markers1", game::MarkerType::MARKER, 10);
    const int balls = store().User_dinoball(), coins = store().User_coin();

    tap_centre();  // out of reach, though ready
    EXPECT_TRUE(distance_prompt->active_self());
    EXPECT_EQ(store().User_dinoball(), balls);
    distance_prompt->set_active(false);

    supply.clickAble = true;
    tap_centre();
    const int paid_balls = store().User_dinoball() - balls,
              paid_coins = store().User_coin() - coins;
    EXPECT_TRUE((paid_balls == 3 && paid_coins == 0) || (paid_balls == 0 && paid_coins == 5))
        << paid_balls << " balls, " << paid_coins << " coins";
    EXPECT_FALSE(supply.markerTimer->isAcive);
    EXPECT_NE(store().getInactiveTime("1.0000_2.0000"), 0);

    tap_centre();  // the next frame: cooling
    EXPECT_TRUE(later_prompt->active_self());
    EXPECT_EQ(store().User_dinoball() - balls, paid_balls);
}

TEST_F(PlayerControllerTest, TapsCountOnlyOnTheMapAwayFromTheInterfaceAndTheGroundMovesTheMarker) {
    auto& ground = world().create_object("Ground");
    ground.tag = "Land";
    ground.transform().set_position({0, -5, 40});
    ground.add_component<engine::BoxCollider>().set_size({200, 0.1f, 200});
    const engine::Vec3 before = tap_marker->transform().position();

    const engine::Vec2 below_centre{540, 200};  // a ray that slopes down to the ground
    controller->set_CurrentMapState(MapState::OnPanelShow);
    tap_at(below_centre);
    EXPECT_FALSE(tap_marker->is_playing());

    controller->set_CurrentMapState(MapState::OnMap);
    tap_at(below_centre);
    ASSERT_TRUE(tap_marker->is_playing());
    const engine::Vec3 at = tap_marker->transform().position();
    EXPECT_FLOAT_EQ(at.y, before.y);  // its own height, not the ground's
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_GT(at.z, 5);

    // A touch held from before is not a new tap.
    tap_marker->clear();
    world().input().touch_down(0, below_centre);
    world().step(1.0f / 60);
    tap_marker->clear();
    world().step(1.0f / 60);
    EXPECT_FALSE(tap_marker->is_playing());
}

}  // namespace
}  // namespace mapscreen_test
