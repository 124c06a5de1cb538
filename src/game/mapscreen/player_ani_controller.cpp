/*
 * Turns presses and swipes on the character into animator parameters and sounds, and the object's
 * own movement into the walk switch. A press casts a ray that may start a zone's reaction and arms
 * the swipe, which is judged on release. Both paths end in ClickPartsAni(), which decides whether
 * the animator may react and whether a sound is due.
 */
#include "game/mapscreen/player_ani_controller.h"

#include <array>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/content/models/model_templates.h"
#include "game/content/models/touch_reactions.h"

namespace game {
namespace {

// The order matters: index plus one is the reaction type, so "Belly" at index 1 is type 2.
constexpr std::array<std::string_view, 4> kZones = {"Head", "Belly", "LeftFeet", "RightFeet"};

}  // namespace

void PlayerAniController::awake() {
    bind("ResetPlayerStartPos", [this] { ResetPlayerStartPos(); });
}

void PlayerAniController::start() {
    playerAni = object().get_component<engine::Animator>();
    startPosition = IdlePos = transform().local_position();
    startRatate = IdleRatate = transform().local_rotation();
}

void PlayerAniController::update() {
    HandleTouch();
    UpdateWalk();
}

void PlayerAniController::HandleTouch() {
    const engine::Input& input = world().input();
    if (input.mouse_button_down(0) && engine::Camera::main(world())) {
        TouchBegin = input.mouse_position();
        // Cleared on each press, so a press that misses the character can't end as a swipe.
        touch_on_character_ = false;
        if (engine::Camera* camera = CameraSet.get()) {
            const auto hit = world().service<engine::Physics>().raycast(
                camera->screen_point_to_ray(TouchBegin), kRayLength,
                engine::LayerMask::get_mask({models::kPlayerAniLayer}));
            if (hit) {
                // A hit on the layer arms the swipe even if its name is none of the zones.
                touch_on_character_ = true;
                const std::string& name = hit->collider->object().name;
                for (std::size_t i = 0; i < kZones.size(); ++i)
                    if (name == kZones[i]) ClickPartsAni(int(i) + 1);
            }
        }
    }
    if (input.mouse_button_up(0) && touch_on_character_) {
        touch_on_character_ = false;
        const float dx = input.mouse_position().x - TouchBegin.x;
        if (dx < -kSwipePixels)
            ClickPartsAni(5);
        else if (dx > kSwipePixels)
            ClickPartsAni(6);
    }
}

void PlayerAniController::UpdateWalk() {
    engine::Animator* animator = playerAni.get();
    // Walking is measured from the position itself, so it shows whatever moved the object. The
    // first frame has nothing to compare with and is skipped.
    const engine::Vec3 now = transform().position();
    const float dt = world().time().delta_time;
    if (animator && has_last_position_ && dt > 0) {
        const engine::Vec3 moved = now - last_position_;
        // Height is left out, so moving straight up or down is not walking. At 0.02 s a frame the
        // limit is 0.01 units.
        const bool walking = glm::length(engine::Vec2(moved.x, moved.z)) > kWalkSpeed * dt;
        if (walking != animator->get_bool(models::kWalkParameter))
            animator->set_bool(models::kWalkParameter, walking);
    }
    last_position_ = now;
    has_last_position_ = true;
}

void PlayerAniController::ClickPartsAni(int type) {
    engine::Animator* animator = playerAni.get();
    if (!animator) return;
    const engine::AnimatorStateInfo state = animator->current_state();
    // These states must not be interrupted, so the touch is dropped before any parameter changes.
    if (state.is_tag("BigAction") || state.is_tag("EnterGame")) return;
    animator->set_integer(models::kTouchTypeParameter, type);
    // Back to the pose stored at start, so that shifts from earlier animations do not add up.
    ResetPlayerIdlePos();
    // Inside a reaction the new type alone is passed on; the trigger is for entering from other
    // states.
    if (!state.is_tag(models::kReactionTag)) animator->set_trigger(models::kEnterTouchTrigger);
    // Touching the part whose reaction is already playing does not restart its sound. A type
    // beyond the end of TouchActions reacts silently.
    if (type != GetCurrentPartsType() && type >= 1 && type <= int(TouchActions.size()))
        PlayAudio(TouchActions[type - 1], true);
}

int PlayerAniController::GetCurrentPartsType() const {
    const engine::Animator* animator = playerAni.get();
    if (!animator) return 0;
    const std::string name = animator->current_state().name;
    for (std::size_t i = 0; i < models::kReactionStates.size(); ++i)
        if (name == models::kReactionStates[i]) return int(i) + 1;
    return 0;
}

void PlayerAniController::ResetPlayerIdlePos() {
    transform().set_local_position(IdlePos);
    transform().set_local_rotation(IdleRatate);
}

void PlayerAniController::ResetPlayerStartPos() {
    transform().set_local_position(startPosition);
    transform().set_local_rotation(startRatate);
}

void PlayerAniController::PlayAudio(const Clip& clip, bool Repeat) {
    engine::AudioSource* source = AudioSet.get();
    if (!clip || !source) return;
    // Only the same clip still playing is left alone; a different clip replaces it at once.
    if (!Repeat && source->is_playing() && source->clip() == clip) return;
    source->set_clip(clip);
    source->play();
}

}  // namespace game
