// TouchRange: the reach of one dinosaur or supply point on the map. It sits on the object's
// root beside the range volume (a trigger collider on "Ignore Raycast", so tap rays pass
// through it); the object is tappable (`clickAble`) only while the avatar's collider, tagged
// "Player", is inside that volume. Coming into reach a dinosaur shows and raises its figure
// (`markerPart1`, to a local height of 0.2 over 1 s, overshooting a little), hides its ground
// ring (`markerPart2`) and calls once; a supply point spins once. Leaving reach only clears
// `clickAble`. Each change of reach is reported as a "reach" event (name, type, reachable).
// Main thread, physics phase (trigger notifications).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "game/state/dino_info.h"
#include "game/state/game_enums.h"

namespace game {

class AnimateMarker;
class MarkerTimer;

class TouchRange : public engine::Component {
  public:
    static constexpr float kRaisedHeight = 0.2f;  // markerPart1's local y once in reach
    static constexpr float kRaiseSeconds = 1.0f;
    static constexpr float kSpinSeconds = 1.0f;

    bool clickAble = false;                        // the avatar is inside the range volume
    MarkerType markerType = MarkerType::DINO;      // MARKER on supply points, DINO on dinosaurs
    engine::Ref<engine::SceneObject> markerPart1;  // dinosaurs: shown and raised in reach
    engine::Ref<engine::SceneObject> markerPart2;  // dinosaurs: hidden in reach
    std::shared_ptr<DinoInfo> dinoInfo;    // set by whoever creates the dinosaur, right after
    engine::Ref<MarkerTimer> markerTimer;  // supply points: their cooldown
    std::shared_ptr<const engine::AudioClip> animalSound;  // dinosaurs: the call; may be empty
    engine::Ref<AnimateMarker> animateMarker;              // supply points: their spin

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

  private:
    void come_into_reach();
    void report() const;
};

}  // namespace game
