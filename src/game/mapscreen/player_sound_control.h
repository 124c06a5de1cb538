// PlayerSoundControl: the touch reaction of a figure whose touches are detected elsewhere (the
// AR pet's touch control): one call plays a zone's reaction animation with its sound, and the
// figure's animation can be frozen and resumed. It sits on the figure's root beside its
// Animator. Main thread: called from the touch control's tick and its buttons.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class PlayerSoundControl : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    std::vector<Clip> TouchActions;           // one clip per zone type 1..4, in type order
    engine::Ref<engine::Animator> playerAni;  // the figure's animation controller

    // Zone `type` (1 head, 2 belly, 3 left feet, 4 right feet): starts its reaction unless one
    // is playing (then only the wanted reaction changes) and plays its clip on `AudioSet`,
    // leaving it alone while that same clip still plays there.
    void SetAudioClip(int type, engine::AudioSource& AudioSet);
    // Plays `clip` from its start on `source`; without `Repeat`, not when it already plays there.
    void PlayAudio(engine::AudioSource& source, const Clip& clip, bool Repeat);
    void MStopAll();          // freezes the figure (animation speed 0)
    void MResumeAnimation();  // lets it go on from where it stopped (speed 1)
};

}  // namespace game
