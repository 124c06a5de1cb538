/*
 * Turns a marker once about its vertical axis, one small step per frame, in a routine that first
 * plays the entry sound when there is one.
 */
#include "game/population/animate_marker.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/shell/sound_manager.h"

namespace game {

engine::Routine AnimateMarker::rotate(float time) {
    float elapsed = 0;
    if (EnterClip) {
        if (SoundManager* sound = SoundManager::instance(world()))
            sound->playAnimalEfx(EnterClip);
        else
            engine::Log::warning("AnimateMarker on \"" + object().name +
                                 "\": no SoundManager to play the enter sound");
    }
    while (elapsed < time) {
        set_y_angle(360.0f * std::clamp(elapsed, 0.0f, 1.0f));
        elapsed += world().time().delta_time;
        co_await engine::EndOfFrame{};
    }
    // The last step in the loop can stop short of 360 degrees, and a `time` of zero or less skips
    // the loop, so the end angle is set here.
    set_y_angle(0);
}

void AnimateMarker::set_y_angle(float degrees) {
    engine::Vec3 angles = transform().euler_angles();
    transform().set_euler_angles({angles.x, degrees, angles.z});
}

}  // namespace game
