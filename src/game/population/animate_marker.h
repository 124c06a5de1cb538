// AnimateMarker: the spin of a supply-point marker when the player comes into range: one full
// turn about the vertical axis in `time` seconds, starting with the marker's enter sound played
// through the SoundManager. The range trigger starts `rotate(1)` on this component. Main thread:
// the routine's first step runs when it is started, the later ones at the end of each frame.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace game {

class AnimateMarker : public engine::Component {
  public:
    // Scene data of the marker kept as authored; the spin reads neither.
    float speed = 500;
    bool continousRotation = false;
    std::shared_ptr<const engine::AudioClip> EnterClip;  // may be empty: the marker spins silently

    // One turn over `time` seconds (360 degrees per second of elapsed time, capped at one turn),
    // keeping the X and Z angles; the Y angle is exactly 0 when it ends. Runs never share state:
    // two runs on one marker each set the angle in turn.
    engine::Routine rotate(float time);

  private:
    void set_y_angle(float degrees);
};

}  // namespace game
