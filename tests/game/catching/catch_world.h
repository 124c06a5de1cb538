// CatchWorld: a World holding only the catch screen (no map), with an in-memory store, a fixed
// date, the catalogue and models, the synthetic cameras, a solid frame grab, a photo folder and
// random draws the test scripts. `flick` plays a finger on the ball; `enter` opens the screen on
// a dinosaur of a chosen kind.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "game/catching/catch_range.h"
#include "game/catching/catch_scene.h"
#include "game/catching/drop_bone.h"
#include "game/catching/ui_catch_controller.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/model_templates.h"
#include "game/state/dino_data.h"
#include "game/state/game_data_manager.h"
#include "game/state/state_world.h"
#include "platform/camera/media_devices.h"
#include "platform/camera/synthetic_camera.h"
#include "platform/photo/stb_photo_encoder.h"
#include "support/temp_folder.h"

namespace catch_test {

// Hands out the queued draws for range(0, 3), then 1 (a catch).
class ScriptedRandom : public engine::Random {
  public:
    std::deque<int> draws;
    int range(int min, int max_exclusive) override {
        if (draws.empty()) return 1;
        int d = draws.front();
        draws.pop_front();
        return d;
    }
};

class CatchWorld : public state_test::StateWorld {
  protected:
    CatchWorld() {
        set_local_time(state_test::local_date(2024, 3, 7, 14, 5, 9));
        auto random = std::make_unique<ScriptedRandom>();
        random_ = random.get();
        world_->set_random(std::move(random));

        auto& media = world_->service<platform::MediaDevices>();
        media.cameras = std::make_shared<platform::SyntheticCameraSystem>(32, 24);
        media.photo_encoder = std::make_shared<platform::StbPhotoEncoder>();
        media.frame_grabber = std::make_shared<platform::SolidFrameGrabber>(
            [] {
                return std::pair{108, 192};
            },
            10, 200, 30);
        media.photo_folder = folder_.path();

        game::GameDataManager::Instance(*world_);
        auto& holder = world_->create_object("DinoData");
        holder.add_component<game::DinoData>().Dragons = game::dino_kinds();
        game::models::register_model_templates(*world_);
        ui_ = &game::build_catch_screen(*world_);
        ball_ = world_->find_object_of_type<game::DropBone>(true);
        range_ = world_->find_object_of_type<game::CatchRange>(true);
        world_->step(1.0f / 60);
    }

    void enter(int kind) {
        store().CurrentCatchDinoInfo = std::make_shared<game::DinoInfo>(*world_, kind);
        ui_->SetCatchState();
        world_->step(1.0f / 60);
    }

    // The ball's screen point now.
    engine::Vec2 ball_on_screen() const {
        auto* camera = ball_->CameraSet.get();
        engine::Vec3 p = camera->world_to_screen_point(ball_->transform().position());
        return {p.x, p.y};
    }

    // A finger from the ball to `to` over `seconds`, then lifted there.
    void flick(engine::Vec2 to, double seconds = 0.2) {
        engine::Vec2 from = ball_on_screen();
        auto& input = world_->input();
        input.touch_down(0, from);
        world_->step(1.0f / 60);
        int frames = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 1; i <= frames; ++i) {
            input.touch_move(0, from + (to - from) * (static_cast<float>(i) / frames));
            world_->step(1.0f / 60);
        }
        input.touch_up(0, to);
        world_->step(1.0f / 60);
    }
    void flick_to_circle() { flick({540, 1000}); }

    test_support::TempFolder folder_;
    ScriptedRandom* random_ = nullptr;
    game::UICatchController* ui_ = nullptr;
    game::DropBone* ball_ = nullptr;
    game::CatchRange* range_ = nullptr;
};

}  // namespace catch_test
