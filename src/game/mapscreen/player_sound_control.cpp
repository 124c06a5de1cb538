/*
 * Turns a zone type into an animator reaction and a sound; the animator is served first, so it
 * reacts even to a type that has no clip.
 */
#include "game/mapscreen/player_sound_control.h"

#include <string>

#include "engine/log.h"
#include "game/content/models/touch_reactions.h"

namespace game {

void PlayerSoundControl::SetAudioClip(int type, engine::AudioSource& AudioSet) {
    if (engine::Animator* animator = playerAni.get()) {
        // The type is set before the trigger, so it is in place when the trigger fires; during a
        // reaction no further trigger is set.
        animator->set_integer(models::kTouchTypeParameter, type);
        if (!animator->current_state().is_tag(models::kReactionTag))
            animator->set_trigger(models::kEnterTouchTrigger);
    }
    if (type < 1 || type > static_cast<int>(TouchActions.size())) {
        engine::Log::warning("PlayerSoundControl: no touch sound for type " + std::to_string(type));
        return;
    }
    // Types count from 1 and the list from 0, so type 3 plays TouchActions[2].
    PlayAudio(AudioSet, TouchActions[std::size_t(type - 1)], false);
}

void PlayerSoundControl::PlayAudio(engine::AudioSource& source, const Clip& clip, bool Repeat) {
    if (!clip) return;
    if (!Repeat && source.is_playing() && source.clip() == clip) return;
    source.set_clip(clip);
    source.play();
}

void PlayerSoundControl::MStopAll() {
    if (engine::Animator* animator = playerAni.get()) animator->set_speed(0);
}

void PlayerSoundControl::MResumeAnimation() {
    if (engine::Animator* animator = playerAni.get()) animator->set_speed(1);
}

}  // namespace game
