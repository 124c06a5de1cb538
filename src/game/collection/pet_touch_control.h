// PetTouchControl: the AR pet on the viewer's 3D set. Each time the set becomes active it loads
// the dinosaur chosen in the info panel ("ARDinoid") under its holder; then a one-finger drag
// that starts on the dinosaur's touch zones moves it, one that starts beside it turns it about
// the vertical axis, two fingers scale it within a budget, and a tap on a touch zone plays that
// zone's reaction. Reset puts it back, pause freezes and resumes its animation; both do nothing
// while the viewer's help is open. Main thread: touches in its tick, the pending scale step in
// its late tick, reset and pause from buttons and from the viewer's photo controls.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"

namespace game {

class PlayerSoundControl;

class PetTouchControl : public engine::Component {
  public:
    static constexpr float kMoveUnitsPerPixel = 0.005f;
    static constexpr float kTurnDegreesPerPixel = -0.5f;
    static constexpr float kTapPixels = 0.5f;
    static constexpr float kBudgetStep = 0.1f;
    static constexpr float kBudgetMin = 1;
    static constexpr float kBudgetMax = 10;

    engine::Ref<engine::SceneObject> PlayerPos;  // the holder the dinosaur is placed under
    engine::Ref<engine::Camera> CurrentCamera;   // the viewer's camera, for the touch rays
    engine::Ref<engine::AudioSource> AudioSet;   // plays the reaction sounds
    std::shared_ptr<const engine::AudioClip> ButtonClick;
    engine::Ref<engine::Button> button_pause;  // its Image shows "Pause" or "Play"
    engine::Ref<engine::SceneObject> Obj_pet;  // the loaded dinosaur
    bool is_animation = true;                  // the dinosaur's animation is playing
    float moveSpeed = 1;                       // the pending scale step: 1 grow, -1 shrink

    PetTouchControl();  // binds "ResetPOsition" and "PauseAnimation"

    void ResetPOsition();
    void PauseAnimation();

    float zoom_budget() const { return distance; }  // 1..10, starts at 5

    void on_enable() override;
    void on_disable() override;
    void update() override;
    void late_update() override;

  private:
    void load_pet();
    void touch_start(engine::Vec2 p);
    void touch_move(engine::Vec2 p);
    void touch_end(engine::Vec2 p);
    void two_finger_scale(engine::Vec2 p1, engine::Vec2 p2);
    void play_reaction_at(engine::Vec2 p);
    bool help_open() const;
    void click() const;

    engine::Ref<PlayerSoundControl> SoundControl;
    engine::Vec3 begin_position{0, 0, 0};
    engine::Vec3 begin_pet_positon{0, 0, 0};
    engine::Vec3 begin_pet_roation{0, 0, 0};
    bool is_move = false;
    bool is_roation = false;
    std::string _pet_head = "Head";
    std::string _pet_belly = "Belly";
    std::string _pet_left_foot = "LeftFeet";
    std::string _pet_right_foot = "RightFeet";
    engine::Vec3 snap_position{0, 0, 0};
    engine::Vec2 oldPosition1{0, 0};
    engine::Vec2 oldPosition2{0, 0};
    float distance = 5;
    bool flag = false;
    engine::Vec3 SetVec{0, 0, 0};
};

}  // namespace game
