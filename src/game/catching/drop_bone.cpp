/*
 * Runs the ball through a whole attempt: grab, drag, throw, then a miss or a capture that ends in
 * a catch or a break-out. Touches are handled in update, hits arrive through the trigger handler,
 * and from there the steps follow one another through tween completions and delayed calls by name.
 * isHolding and isThrown tell which part is running. A miss and a break-out lead back to the
 * resting ball through ResetBall, and a catch does the same before closing the screen.
 */
#include "game/catching/drop_bone.h"

#include <algorithm>
#include <cmath>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/preferences.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/catching/catch_date.h"
#include "game/catching/catch_range.h"
#include "game/catching/ui_catch_controller.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

constexpr const char* kFirstCatchKey = "FirstCatch";
constexpr float kGrabRayLength = 500;
constexpr int kBreaksFreeBeforeSureCatch = 3;

// How far the ball rises before it opens, by the height it met the circle at.
float rise_for(float y) {
    // The tests run upwards, so each can rely on the one before having failed. Meeting the circle
    // at y = -0.5 gives 0.7 and a ball opening at 0.2; at y = 0.6 it gives 0.3 and opens at 0.9.
    if (y < -0.5f) return 1.0f;
    if (y <= 0.0f) return 0.7f;
    if (y <= 0.5f) return 0.5f;
    return 0.3f;
}

}  // namespace

// invoke() takes these names as text, so each delayed call in this file needs its entry here under
// exactly the same spelling.
DropBone::DropBone() {
    bind("SetCanClick", [this] { CanClick = true; });
    bind("DelayShowBall", [this] { DelayShowBall(); });
    bind("ShowLight", [this] { ShowLight(); });
    bind("CatchSuccess", [this] { CatchSuccess(); });
    bind("CatchFailed", [this] { CatchFailed(); });
    bind("FailedBack", [this] { FailedBack(); });
    bind("DestroyParticle", [this] {
        if (auto* particle = currentCatchParticle.get()) world().destroy(*particle);
    });
    bind("ShowCatchSuccessPanel", [this] { ShowCatchSuccessPanel(); });
}

void DropBone::awake() {
    myRigidbody = object().get_component<engine::Rigidbody>();
    CatchUI = world().find_object_of_type<UICatchController>(true);
    CatchBallAni = object().get_component<engine::Animator>();
    if (auto* shell = object().find_descendant("ballshell1"))
        rend1 = shell->get_component<engine::MeshRenderer>();
    if (auto* shell = object().find_descendant("ballshell002"))
        rend2 = shell->get_component<engine::MeshRenderer>();
    // The position is kept relative to the parent but the rotation in world space, and ResetBall
    // writes them back in the same two forms.
    defaultPos = transform().local_position();
    defaultRotate = transform().rotation();
}

void DropBone::on_enable() {
    PlayerSound(twice);
    ResetBall();
    show_ball(true);
    isInputBegan = isInputEnded = isInputLast = false;
    // The count of break-outs starts again on each activation, so the sure catch has to be earned
    // within one stay.
    failedNumber = 0;
}

UICatchController* DropBone::catch_ui() const {
    return CatchUI.get();
}

void DropBone::update() {
    auto& input = world().input();
    if (input.pointer_over_ui()) {
        // Each such frame starts its own delayed release; the last one to fire wins.
        CanClick = false;
        invoke("SetCanClick", 1.0);
        return;
    }
    if (!CanClick || input.touch_count() == 0) return;

    auto* store = GameDataManager::Instance(world());
    if (!store) return;
    if (store->User_dinoball() <= 0) {
        if (auto* ui = catch_ui()) ui->OpenShopForBalls();
        return;
    }

    const int touches = input.touch_count();
    const engine::Touch& touch = input.touch(0);
    // The flags need exactly one finger: with two on the screen none of them is set, so no grab or
    // throw can begin.
    isInputBegan = touches == 1 && touch.phase == engine::TouchPhase::Began;
    isInputEnded = touches == 1 && touch.phase == engine::TouchPhase::Ended;
    isInputLast = touches == 1;
    inputPositionCurrent = {touch.position.x, touch.position.y, 0};

    // Dragging comes before the isThrown test; Throw clears isHolding, so a ball in flight is not
    // pulled back to the finger.
    if (isHolding) OnTouch();
    if (isThrown) return;

    if (isInputBegan) {
        if (auto* camera = CameraSet.get()) {
            raycastHit = world().service<engine::Physics>().raycast(
                camera->screen_point_to_ray(touch.position), kGrabRayLength,
                engine::LayerMask::everything());
            // The ray's hit must be the ball itself. Detaching it keeps its world pose and makes
            // its local position a world position, which OnTouch relies on.
            if (raycastHit && &raycastHit->object() == &object()) {
                isHolding = true;
                object().set_parent(nullptr, true);
                if (isFullPathThrow) inputPositionPivot = touch.position;
                if (auto* ui = catch_ui()) ui->HideUI();
            }
        }
    }
    // Without isThrowBackAvailable, a held ball flies if the finger is lifted above the pivot,
    // which makes the vertical distance in Throw positive.
    if (isInputEnded) {
        if (isThrowBackAvailable)
            Throw(touch.position.x, touch.position.y);
        else if (isHolding && inputPositionPivot.y < touch.position.y)
            Throw(touch.position.x, touch.position.y);
    }
    // Must stay after the throw test. In this mode the pivot is the touch of the frame before, so
    // Throw measures just the last movement; updated earlier, the distance would be zero.
    if (isInputLast && !isFullPathThrow) inputPositionPivot = touch.position;
}

void DropBone::OnTouch() {
    auto* camera = CameraSet.get();
    if (!camera) return;
    inputPositionCurrent.z = camera->near_clip * cameraNearClipPlaneFactor;
    newBallPosition = camera->screen_to_world_point(inputPositionCurrent.x, inputPositionCurrent.y,
                                                    inputPositionCurrent.z);
    // The ball closes a share t of the remaining gap: t = 0.25 moves it a quarter of the way. The
    // clamp stops a long frame from carrying it past the finger.
    float t = std::clamp(world().time().delta_time * lerpTimeFactorOnTouch, 0.0f, 1.0f);
    transform().set_local_position(glm::mix(transform().local_position(), newBallPosition, t));
}

void DropBone::Throw(float x, float y) {
    auto* body = myRigidbody.get();
    auto* camera = CameraSet.get();
    if (!body || !camera) {
        engine::Log::error("DropBone: the ball needs its rigid body and the catch camera to fly");
        return;
    }
    // The body has to leave its kinematic state before add_force, because a kinematic body doesn't
    // respond to forces.
    body->use_gravity = true;
    body->is_kinematic = false;

    const auto& screen = world().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The vertical part grows evenly, the sideways part with the square while keeping its sign.
    // Before sensivity, a drag of 0.1 of the width counts 0.01 and one of -0.5 counts -0.25, so a
    // slight slant barely turns the throw.
    float dY = sensivity.y * (y - inputPositionPivot.y) / h;
    float dx = x - inputPositionPivot.x;
    float dX = (dx / w) * sensivity.x * std::fabs(dx) / w;
    inputPositionDifference = {dX, dY};

    // Straight ahead in the camera's own space, plus the sideways share. Adding the world's up
    // makes an arc: looking 10 degrees down, a straight throw leaves at about 40 degrees.
    direction = camera->transform().transform_direction({dX, 0, 1});
    body->add_force((direction + engine::kUp) * speed * dY, engine::ForceMode::Force);

    isThrown = true;
    isHolding = false;
    auto& store = *GameDataManager::Instance(world());
    // The ball is spent on release, whether it hits or not. update has already returned if there
    // is no store.
    store.set_User_dinoball(store.User_dinoball() - 1);
    PlayerSound(dropBall);
    world().service<engine::Tweens>().rotate(object(), {360, 180, 0}, 1.0f,
                                             engine::RotateMode::LocalAxisAdd);
    if (auto* ui = catch_ui()) ui->SetCatchBallCount();
}

void DropBone::on_trigger_enter(engine::Collider& other) {
    // Clearing isThrown at the first tagged trigger makes later ones, such as the ground below the
    // circle, have no effect on this throw.
    if (!isThrown) return;
    const std::string& tag = other.object().tag;
    if (tag == "CatchLand") {
        isThrown = false;
        show_ball(false);
        if (auto* ui = catch_ui()) ui->ShowMissLabel();
        invoke("DelayShowBall", 2.0);
        // The ball goes back to its place at once, while the miss message stays for the 2 s until
        // DelayShowBall.
        ResetBall();
    } else if (tag == "CatchCircle") {
        isThrown = false;
        StartCatch();
    }
}

void DropBone::DelayShowBall() {
    show_ball(true);
    if (auto* ui = catch_ui()) {
        ui->HideMissLabel();
        ui->ShowUI();
    }
}

void DropBone::StartCatch() {
    auto& tweens = world().service<engine::Tweens>();
    // Ends the spin begun in Throw, which could still be turning the ball when it has to face the
    // dinosaur. It must come before the new move, since it stops the tweens of this same object.
    tweens.kill(engine::TweenTarget(object()));
    if (auto* body = myRigidbody.get()) {
        body->use_gravity = false;
        body->is_kinematic = true;
        body->velocity = engine::Vec3(0);
        body->angular_velocity = engine::Vec3(0);
    }
    engine::Vec3 p = transform().position();
    tweens.move(object(), {p.x, p.y + rise_for(p.y), p.z}, 0.8f).on_complete([this] {
        MoveBallEnd();
    });
    if (auto* range = CatchRangeSet.get()) range->HideCatchCircle();
}

void DropBone::MoveBallEnd() {
    // Turns the ball's +z, along which the light beam lies, towards the dinosaur's holder.
    if (auto* range = CatchRangeSet.get(); range && range->AnimalsPos.get())
        transform().look_at(range->AnimalsPos->transform().position());
    if (auto* ani = CatchBallAni.get()) ani->set_bool("BallOpen", true);
    invoke("ShowLight", 0.5);
}

void DropBone::ShowLight() {
    if (auto* beam = LightBeam.get()) beam->set_active(true);
    auto* range = CatchRangeSet.get();
    engine::SceneObject* animal = range ? range->Animals.get() : nullptr;
    // Without a model there is no tween to wait for, so the next step is called directly and the
    // attempt still gets its result.
    if (!animal) {
        engine::Log::error("DropBone: no dinosaur to draw in; the capture goes on without it");
        AnimalMoveEnd();
        return;
    }
    auto& tweens = world().service<engine::Tweens>();
    // The move carries the completion because it is the longer tween: the dinosaur has shrunk to
    // nothing 0.1 s before it arrives.
    tweens.move(*animal, transform().position(), 1.5f).on_complete([this] { AnimalMoveEnd(); });
    tweens.scale(*animal, engine::Vec3(0), 1.4f);
}

void DropBone::AnimalMoveEnd() {
    if (auto* beam = LightBeam.get()) beam->set_active(false);
    if (auto* ani = CatchBallAni.get()) {
        ani->set_bool("BallOpen", false);
        ani->set_bool("BallClose", true);
    }
    engine::Vec3 p = transform().position();
    if (auto* clone = CatchBallClone.get()) {
        // The clone plays the ending at a fixed height and depth near the middle of the view. A
        // ball at x = 0.6 is shown at 0.25, one at x = -0.1 stays there.
        clone->transform().set_position({std::clamp(p.x, -0.25f, 0.25f), 0.2f, 1.0f});
        show_ball(false);
        clone->set_active(true);
    } else {
        show_ball(false);
    }
    // Called once for each capture, since the decision also changes the stored first-catch mark
    // and the count of break-outs.
    bool caught = DecideCatch();
    auto* clone_ani = CatchBallCloneAni.get();
    // CatchSuccess and CatchFailed switch this animator off, so it is switched on again before its
    // trigger is set.
    if (clone_ani) clone_ani->set_enabled(true);
    engine::EventLog::emit_to(world(), "catch", {{"result", caught ? "caught" : "broke_free"}});
    if (caught) {
        if (clone_ani) clone_ani->set_trigger("Close");
        failedNumber = 0;
        invoke("CatchSuccess", 3.0);
    } else {
        if (clone_ani) clone_ani->set_trigger("Open");
        failedNumber += 1;
        invoke("CatchFailed", 3.3);
    }
}

bool DropBone::DecideCatch() {
    bool caught = world().random().range(0, 3) != 0;
    auto& prefs = world().preferences();
    // The mark is written to the preferences, so this gift is given once and not on every visit.
    if (prefs.GetInt(kFirstCatchKey, 0) == 0) {
        prefs.SetInt(kFirstCatchKey, 1);
        caught = true;
    }
    // After three break-outs in a row the fourth capture succeeds whatever was drawn. Throws that
    // miss don't come here and leave the count alone.
    if (failedNumber >= kBreaksFreeBeforeSureCatch) {
        failedNumber = 0;
        caught = true;
    }
    return caught;
}

void DropBone::CatchSuccess() {
    if (auto* ani = CatchBallCloneAni.get()) ani->set_enabled(false);
    if (auto* clone = CatchBallClone.get()) clone->set_active(false);
    PlayerSound(win);
    if (!catchParticle.empty()) {
        auto& resources = world().service<engine::Resources>();
        if (auto* effect = resources.instantiate(catchParticle)) {
            effect->transform().set_position(transform().position());
            effect->transform().set_rotation(engine::quat_identity());
            currentCatchParticle = effect;
            // Cleared away on its own timer, 4 s after the success panel has opened.
            invoke("DestroyParticle", 5.0);
        }
    }
    if (auto* ui = catch_ui()) ui->ShowCatch();
    invoke("ShowCatchSuccessPanel", 1.0);
}

void DropBone::ShowCatchSuccessPanel() {
    auto* ui = catch_ui();
    if (ui) ui->HideCatch();
    auto* range = CatchRangeSet.get();
    // The copied shared pointer keeps the record alive to the end of this method, even if
    // CatchRange lets go of it.
    std::shared_ptr<DinoInfo> record = range ? range->AnimalInfo : nullptr;
    if (record) {
        if (ui) ui->ShowCatchSuccessPanel(*record);
        // Stamped after the panel is filled and before the record is stored, so the store receives
        // the new date.
        record->catchDate = catch_date_text(world().clock().local_now());
        GameDataManager::Instance(world())->setCatchDate(*record);
    } else {
        engine::Log::error("DropBone: the caught dinosaur has no record; its catch is not stored");
    }
    if (engine::SceneObject* animal = range ? range->Animals.get() : nullptr) {
        // ShowLight shrank the model to zero and drew it to the ball, so size and place are both
        // restored. The lift of 0.2 is under the holder's scale of 0.3, so 0.06 in the world.
        animal->transform().set_local_scale(engine::Vec3(1));
        animal->transform().set_local_position({0, 0.2f, 0});
        animal->set_active(true);
    }
    ResetBall();
    if (ui) ui->CloseARModel();
}

void DropBone::CatchFailed() {
    if (auto* ani = CatchBallCloneAni.get()) ani->set_enabled(false);
    if (auto* clone = CatchBallClone.get()) clone->set_active(false);
    PlayerSound(lose);
    if (auto* ui = catch_ui()) ui->ShowRelease();
    invoke("FailedBack", 2.0);
}

// Puts ball, dinosaur and circle back for another throw, 5.3 s after the break-out was decided.
void DropBone::FailedBack() {
    ResetBall();
    show_ball(true);
    if (auto* ui = catch_ui()) {
        ui->HideRelease();
        ui->ShowUI();
    }
    PlayerSound(twice);
    auto* range = CatchRangeSet.get();
    if (engine::SceneObject* animal = range ? range->Animals.get() : nullptr) {
        animal->set_active(true);
        animal->transform().set_local_scale(engine::Vec3(1));
        animal->transform().set_local_position({0, 0, 0});
    }
    if (range) range->ShowCatchCircle();
}

// Can be called in any state and gives the same resting ball. The parent is set before the local
// position, because defaultPos is measured from DropParent.
void DropBone::ResetBall() {
    world().service<engine::Tweens>().kill(engine::TweenTarget(object()));
    isThrown = false;
    isHolding = false;
    if (auto* body = myRigidbody.get()) {
        body->use_gravity = false;
        body->velocity = engine::Vec3(0);
        body->angular_velocity = engine::Vec3(0);
        body->is_kinematic = true;
    }
    object().set_parent(DropParent.get(), true);
    transform().set_rotation(defaultRotate);
    transform().set_local_position(defaultPos);
    CanClick = true;
}

void DropBone::PlayerSound(const Clip& clip) {
    // A clip that was never assigned or a missing source means silence, not an error.
    if (auto* source = AudioSet.get(); source && clip) source->play_one_shot(clip);
}

void DropBone::show_ball(bool shown) {
    if (auto* r = rend1.get()) r->set_enabled(shown);
    if (auto* r = rend2.get()) r->set_enabled(shown);
}

// Answers from the first shell's renderer alone, and false when there is none.
bool DropBone::ball_shown() const {
    auto* r = rend1.get();
    return r && r->enabled();
}

}  // namespace game
