/*
 * Keeps one loaded dinosaur under the holder and turns touches into changes of its transform.
 * on_enable loads it, on_disable destroys it, and the methods that change its transform check
 * Obj_pet first, because loading can fail. update routes one finger to touch_start, touch_move and
 * touch_end, which share the start position and the is_move and is_roation flags; two fingers
 * leave a request in flag and moveSpeed, which late_update turns into one scale step. Reset and
 * pause are bound by name in the constructor.
 */
#include "game/collection/pet_touch_control.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/preferences.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/collection/ar_camera_control.h"
#include "game/content/models/model_templates.h"
#include "game/mapscreen/player_sound_control.h"
#include "game/shell/sound_manager.h"
#include "game/state/preference_keys.h"

namespace game {

namespace {
constexpr const char* kPauseSprite = "Pause";
constexpr const char* kPlaySprite = "Play";
}  // namespace

PetTouchControl::PetTouchControl() {
    bind("ResetPOsition", [this] { ResetPOsition(); });
    bind("PauseAnimation", [this] { PauseAnimation(); });
}

void PetTouchControl::on_enable() {
    load_pet();
}

void PetTouchControl::on_disable() {
    if (engine::SceneObject* pet = Obj_pet.get()) world().destroy(*pet);
    Obj_pet = nullptr;
    SoundControl = nullptr;
}

void PetTouchControl::load_pet() {
    engine::SceneObject* holder = PlayerPos.get();
    if (!holder) {
        engine::Log::error("PetTouchControl: PlayerPos is not set");
        return;
    }
    for (engine::SceneObject* child : holder->children()) world().destroy(*child);
    const int id = world().preferences().GetInt(prefs_keys::kARDinoid, 0);
    const std::string path = models::ar_animal_template_path(id);
    engine::SceneObject* pet = world().service<engine::Resources>().instantiate(
        path, holder->transform().position(), engine::quat_identity());
    if (!pet) {
        engine::Log::error("PetTouchControl: no AR model \"" + path + "\" for dinosaur " +
                           std::to_string(id));
        return;
    }
    pet->set_parent(holder, true);
    // Position and scale are set after parenting, so they are relative to the holder: the dinosaur
    // sits at its origin at scale 1.
    pet->transform().set_local_scale(engine::Vec3(1));
    pet->transform().set_local_position({0, 0, 0});
    SoundControl = pet->get_component_in_children<PlayerSoundControl>();
    Obj_pet = pet;
}

void PetTouchControl::update() {
    const engine::Input& input = world().input();
    if (input.touch_count() == 1) {
        const engine::Touch& touch = input.touch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                touch_start(touch.position);
                break;
            case engine::TouchPhase::Moved:
                touch_move(touch.position);
                break;
            case engine::TouchPhase::Ended:
                touch_end(touch.position);
                break;
            default:
                break;
        }
    } else if (input.touch_count() >= 2) {
        two_finger_scale(input.touch(0).position, input.touch(1).position);
    }
}

// Stores the finger's start and the dinosaur's pose, from which touch_move computes each step,
// then picks the gesture. A miss on the AR layer means turning, a hit on one of the four named
// zones means moving, and a hit on anything else there leaves both flags as they were.
void PetTouchControl::touch_start(engine::Vec2 p) {
    begin_position = {p.x, p.y, 0};
    engine::SceneObject* pet = Obj_pet.get();
    engine::Camera* camera = CurrentCamera.get();
    if (!pet || !camera) return;
    begin_pet_positon = pet->transform().position();
    begin_pet_roation = pet->transform().euler_angles();
    const auto hit = world().service<engine::Physics>().raycast(
        camera->screen_point_to_ray(p), engine::Physics::kInfinity,
        engine::LayerMask::get_mask({models::kArLayer}));
    if (!hit) {
        is_roation = true;
        return;
    }
    const std::string& name = hit->object().name;
    if (name == _pet_head || name == _pet_belly || name == _pet_left_foot ||
        name == _pet_right_foot)
        is_move = true;
}

void PetTouchControl::touch_move(engine::Vec2 p) {
    engine::SceneObject* pet = Obj_pet.get();
    if (!pet) return;
    engine::Transform& t = pet->transform();
    if (is_move) {
        // Offsets count from the touch start, not the last frame, so rounding does not add up. A
        // drag of 200 pixels right moves the dinosaur 1 unit along world x; its current z is kept.
        const engine::Vec2 travel = (p - engine::Vec2(begin_position)) * kMoveUnitsPerPixel;
        snap_position = {begin_pet_positon.x + travel.x, begin_pet_positon.y + travel.y,
                         t.position().z};
        t.set_position(snap_position);
    }
    // A drag of 100 pixels right turns it by -50 degrees from its starting heading; the other two
    // angles become 0.
    if (is_roation)
        t.set_euler_angles(
            {0, begin_pet_roation.y + (p.x - begin_position.x) * kTurnDegreesPerPixel, 0});
}

void PetTouchControl::touch_end(engine::Vec2 p) {
    const float d = glm::length(engine::Vec3(p.x, p.y, 0) - begin_position);
    // Ending less than half a pixel from the start counts as a tap, even on a zone. A finished
    // move returns early, so dropping the dinosaur plays no reaction.
    if (d < kTapPixels) {
        is_move = is_roation = false;
    } else if (is_move) {
        is_move = is_roation = false;
        return;
    }
    play_reaction_at(p);
    is_move = is_roation = false;
}

void PetTouchControl::play_reaction_at(engine::Vec2 p) {
    engine::Camera* camera = CurrentCamera.get();
    if (!camera) return;
    const auto hit = world().service<engine::Physics>().raycast(camera->screen_point_to_ray(p),
                                                                engine::Physics::kInfinity,
                                                                engine::LayerMask::everything());
    if (!hit) return;
    const std::string& name = hit->object().name;
    int zone = 0;
    if (name == _pet_head)
        zone = 1;
    else if (name == _pet_belly)
        zone = 2;
    else if (name == _pet_left_foot)
        zone = 3;
    else if (name == _pet_right_foot)
        zone = 4;
    // Zones 1 to 4 are the numbers SetAudioClip receives; 0 means the ray met something else, and
    // nothing plays.
    if (zone == 0) return;
    PlayerSoundControl* sound = SoundControl.get();
    engine::AudioSource* source = AudioSet.get();
    if (sound && source) sound->SetAudioClip(zone, *source);
}

void PetTouchControl::two_finger_scale(engine::Vec2 p1, engine::Vec2 p2) {
    if (glm::length(oldPosition1 - oldPosition2) < glm::length(p1 - p2)) {
        // The budget limits how many steps are taken, not the scale itself: from 5, about 50
        // growing steps of 0.1 reach 10 and about 40 shrinking ones reach 1, after which that
        // direction sets no flag.
        if (distance < kBudgetMax) {
            moveSpeed = 1;
            distance += kBudgetStep;
            flag = true;
        }
    } else if (distance > kBudgetMin) {
        moveSpeed = -1;
        distance -= kBudgetStep;
        flag = true;
    }
    oldPosition1 = p1;
    oldPosition2 = p2;
}

void PetTouchControl::late_update() {
    if (!flag) return;
    flag = false;
    engine::SceneObject* pet = Obj_pet.get();
    if (!pet) return;
    engine::Transform& t = pet->transform();
    // The step is a share of the current scale, weighted by frame time: at scale 1 and 0.02 s,
    // growing gives 1.02 and shrinking 0.98.
    SetVec = t.local_scale() * world().time().delta_time * moveSpeed;
    t.set_local_scale(t.local_scale() + SetVec);
}

bool PetTouchControl::help_open() const {
    const ARCameraControl* viewer = ARCameraControl::instance(world());
    return viewer && viewer->info_is_visible;
}

void PetTouchControl::click() const {
    if (SoundManager* sound = SoundManager::instance(world())) sound->playUIEfx(ButtonClick);
}

void PetTouchControl::ResetPOsition() {
    click();
    if (help_open()) return;
    engine::SceneObject* pet = Obj_pet.get();
    if (!pet) return;
    pet->transform().set_local_position({0, 0, 0});
    pet->transform().set_rotation(engine::quat_identity());
    pet->transform().set_local_scale(engine::Vec3(1));
}

void PetTouchControl::PauseAnimation() {
    click();
    if (help_open()) return;
    is_animation = !is_animation;
    if (PlayerSoundControl* sound = SoundControl.get()) {
        if (is_animation)
            sound->MResumeAnimation();
        else
            sound->MStopAll();
    }
    // The picture names what a press will do next: Pause while the animation runs, Play while it
    // is frozen. It follows is_animation even when there is no sound control.
    if (engine::Button* button = button_pause.get())
        if (auto* image = button->object().get_component<engine::Image>())
            image->sprite = is_animation ? kPauseSprite : kPlaySprite;
}

}  // namespace game
