// PlayerAniController: the player's character answering touches and walking. A tap on one of
// its body zones ("Head", "Belly", "LeftFeet", "RightFeet", colliders on the layer "PlayerAni")
// plays that zone's reaction; a touch that went down on the character and lifts more than 80
// pixels to the left or right of where it went down turns it that way (a drag that starts on
// the map turns the camera, not the character). Each new reaction plays its sound on
// `AudioSet`. While its object moves over the map the animator's bool "Walk" is set, so the
// character walks; standing, it idles.
//
// Main thread: the touch handling and the walk switch run in the tick.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/camera.h"

namespace game {

class PlayerAniController : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kSwipePixels = 80;  // a swipe must go farther than this
    static constexpr float kRayLength = 800;   // world units of the tap's ray
    static constexpr float kWalkSpeed = 0.5f;  // world units a second that count as walking

    std::vector<Clip> TouchActions;  // one per reaction type 1..6, in type order
    engine::Ref<engine::AudioSource> AudioSet;
    engine::Ref<engine::Camera> CameraSet;  // taps are cast through it
    engine::Ref<engine::Animator> playerAni;

    // Plays reaction `type` (1 head .. 4 right feet, 5 turn left, 6 turn right).
    void ClickPartsAni(int type);
    // The reaction type of the state now playing, 0 for any other state.
    int GetCurrentPartsType() const;
    void ResetPlayerIdlePos();
    void ResetPlayerStartPos();
    // Plays `clip` on AudioSet from its start; without Repeat, not over itself.
    void PlayAudio(const Clip& clip, bool Repeat);

    void awake() override;
    void start() override;
    void update() override;

  private:
    void HandleTouch();
    void UpdateWalk();

    engine::Vec3 startPosition{0, 0, 0};
    engine::Quat startRatate{1, 0, 0, 0};
    engine::Vec3 IdlePos{0, 0, 0};
    engine::Quat IdleRatate{1, 0, 0, 0};
    engine::Vec2 TouchBegin{0, 0};
    bool touch_on_character_ = false;
    engine::Vec3 last_position_{0, 0, 0};
    bool has_last_position_ = false;
};

}  // namespace game
