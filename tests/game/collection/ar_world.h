// ArWorld: a store world (in-memory preferences, fixed clock) with the catalogue, the figure
// templates, the AR pet's additions, silent interface and touch sounds, and a viewer set like
// the map scene's: a camera looking along +z at a holder 5 m ahead, with PetTouchControl and
// ARCameraControl on the set. Fingers are fed through the engine's Input; one step per frame.
#pragma once

#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/collection/ar_camera_control.h"
#include "game/collection/ar_pet_model.h"
#include "game/collection/pet_touch_control.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/model_templates.h"
#include "game/state/dino_data.h"
#include "game/state/preference_keys.h"
#include "game/state/state_world.h"

namespace ar_test {

class ArWorld : public state_test::StateWorld {
  protected:
    ArWorld() {
        auto& clips = world().service<engine::AudioClips>();
        for (const char* name :
             {"ButtonClick", "TouchAction_1", "TouchAction_2", "TouchAction_3", "TouchAction_4"})
            EXPECT_TRUE(clips.add(engine::AudioClip::silent(name, 5)).ok());
        game::models::register_model_templates(world());
        game::install_ar_pet_parts(world());
        prefs().SetInt(game::prefs_keys::kIsFirstLoadAr, 1);  // the help stays closed
    }

    // The viewer set, inactive until `open`.
    void build_set() {
        set_ = &world().create_object("AR_Pet");
        set_->set_active(false);
        auto& eye = world().create_object("ARCamera", set_);
        eye.transform().set_local_position({0, 1.1f, -5});
        camera_ = &eye.add_component<engine::Camera>();
        auto& holder = world().create_object("PlayerPos", set_);
        audio_ = &holder.add_component<engine::AudioSource>();
        audio_->play_on_awake = false;
        pet_ = &set_->add_component<game::PetTouchControl>();
        pet_->PlayerPos = &holder;
        pet_->CurrentCamera = camera_;
        pet_->AudioSet = audio_;
        auto& pause = world().create_object("PauseButton");
        pause.add_component<engine::Image>().sprite = "Pause";
        pet_->button_pause = &pause.add_component<engine::Button>();
        viewer_ = &set_->add_component<game::ARCameraControl>();
        viewer_->TouchControl = pet_;
        for (const char* name : {"ObjMain", "ObjPhoto", "panel_info"}) {
            auto& o = world().create_object(name);
            if (std::string(name) == "ObjMain") viewer_->ObjMain = &o;
            if (std::string(name) == "ObjPhoto") viewer_->ObjPhoto = &o;
            if (std::string(name) == "panel_info") viewer_->panel_info = &o;
        }
    }
    void open(int kind = 0) {
        prefs().SetInt(game::prefs_keys::kARDinoid, kind);
        set_->set_active(true);
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world().step(1.0f / 60);
    }

    engine::SceneObject& pet() { return *pet_->Obj_pet.get(); }
    // The screen point of a touch zone's centre, or of a point well beside the dinosaur.
    engine::Vec2 screen_of(const std::string& zone) {
        engine::SceneObject* o = pet().find_descendant(zone);
        EXPECT_NE(o, nullptr) << zone;
        return engine::Vec2(camera_->world_to_screen_point(o->transform().position()));
    }
    engine::Vec2 beside() { return {60, 1800}; }

    void finger_down(engine::Vec2 p) {
        world().input().touch_down(0, p);
        step();
    }
    void finger_move(engine::Vec2 p) {
        world().input().touch_move(0, p);
        step();
    }
    void finger_up(engine::Vec2 p) {
        world().input().touch_up(0, p);
        step();
    }
    void tap(engine::Vec2 p) {
        finger_down(p);
        finger_up(p);
    }
    std::string playing() const {
        return audio_->is_playing() && audio_->clip() ? audio_->clip()->name : "";
    }

    engine::SceneObject* set_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::AudioSource* audio_ = nullptr;
    game::PetTouchControl* pet_ = nullptr;
    game::ARCameraControl* viewer_ = nullptr;
};

}  // namespace ar_test
