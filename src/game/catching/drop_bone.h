// DropBone: the catch ball. The player grabs it with one finger, drags it and flicks it up the
// screen; it then flies under physics. Meeting the ground ("CatchLand") is a miss; meeting the
// target circle ("CatchCircle") plays the capture: the ball rises, opens, draws the dinosaur in
// with a light beam, closes, and a chance decides between a catch and a break-free. A catch
// stores the catch date through the game-data store and opens the catch screen's success panel.
// Every throw costs one ball; without balls a touch opens the shop.
//
// Timeline of a capture, from the contact with the circle: 0 StartCatch (rise over 0.8 s),
// 0.8 MoveBallEnd (open), 1.3 ShowLight (draw in over 1.5 s), 2.8 AnimalMoveEnd (decision),
// then CatchSuccess at +3 s or CatchFailed at +3.3 s.
//
// Main thread: touch handling in the tick, contacts in the physics phase, the timeline through
// delayed calls and tween completions.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ref.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class Camera;
}

namespace game {

class CatchRange;
class UICatchController;

class DropBone : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // --- tuning ---
    engine::Vec2 sensivity{8, 100};  // x: sideways aim gain; y: throw strength gain
    float speed = 5;                 // multiplier of the throw force
    float lerpTimeFactorOnTouch = 7;
    float cameraNearClipPlaneFactor = 7.5f;  // drag depth in near-plane distances
    bool isFullPathThrow = true;  // the swipe counts from the grab (else: the last frame only)
    bool isThrowBackAvailable = false;  // every single-finger release throws

    // --- scene references ---
    engine::Ref<engine::Camera> CameraSet;
    engine::Ref<engine::SceneObject> DropParent;
    engine::Ref<CatchRange> CatchRangeSet;
    engine::Ref<engine::SceneObject> LightBeam;
    engine::Ref<engine::SceneObject> CatchBallClone;
    engine::Ref<engine::Animator> CatchBallCloneAni;
    std::string catchParticle;  // template path of the success effect; "" for none
    engine::Ref<engine::AudioSource> AudioSet;
    Clip dropBall, win, lose, twice;

    // --- run-time state (read by tests and the client's drawing) ---
    engine::Vec3 inputPositionCurrent{0, 0, 0};
    engine::Vec2 inputPositionPivot{0, 0};
    engine::Vec2 inputPositionDifference{0, 0};
    engine::Vec3 direction{0, 0, 0};
    engine::Vec3 newBallPosition{0, 0, 0};
    std::optional<engine::RaycastHit> raycastHit;
    bool isHolding = false;
    bool isThrown = false;
    bool isInputBegan = false, isInputEnded = false, isInputLast = false;
    bool CanClick = true;
    int failedNumber = 0;  // break-frees since the last catch or the ball's last activation
    engine::Ref<engine::SceneObject> currentCatchParticle;

    DropBone();

    // Throws towards screen point (x, y) from the pivot: the formulas of the flick.
    void Throw(float x, float y);
    void ResetBall();
    void PlayerSound(const Clip& clip);
    // The capture decision: true for a catch. Draws one random number, then applies the
    // first-catch and three-breaks-free rules.
    bool DecideCatch();
    bool ball_shown() const;

    void awake() override;
    void on_enable() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;

  private:
    void OnTouch();
    void StartCatch();
    void MoveBallEnd();
    void ShowLight();
    void AnimalMoveEnd();
    void CatchSuccess();
    void CatchFailed();
    void FailedBack();
    void DelayShowBall();
    void ShowCatchSuccessPanel();
    void show_ball(bool shown);
    UICatchController* catch_ui() const;

    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<UICatchController> CatchUI;
    engine::Ref<engine::Animator> CatchBallAni;
    engine::Ref<engine::MeshRenderer> rend1, rend2;
    engine::Vec3 defaultPos{0, 0, 0};
    engine::Quat defaultRotate = engine::quat_identity();
};

}  // namespace game
