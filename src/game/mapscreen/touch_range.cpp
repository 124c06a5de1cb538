/*
 * Follows the avatar in and out of a range volume. Entering sets clickAble, reports it and then
 * runs the show for the marker's type; leaving clears the flag and reports, and undoes nothing of
 * what entering showed.
 */
#include "game/mapscreen/touch_range.h"

#include "engine/event_log.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "game/population/animate_marker.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";

const char* type_name_of(MarkerType type) {
    switch (type) {
        case MarkerType::MARKER:
            return "MARKER";
        case MarkerType::DINO:
            return "DINO";
        case MarkerType::GARBAGE:
            return "GARBAGE";
        case MarkerType::NONE:
            return "NONE";
    }
    // Reached only by a value outside the listed enumerators.
    return "NONE";
}

}  // namespace

void TouchRange::on_trigger_enter(engine::Collider& other) {
    // Other colliders crossing the volume are ignored, so they neither change the reach nor emit
    // an event.
    if (other.object().tag != kPlayerTag) return;
    // Set before report(), which reads the flag for the event's "reachable" value.
    clickAble = true;
    report();
    come_into_reach();
}

void TouchRange::on_trigger_exit(engine::Collider& other) {
    if (other.object().tag != kPlayerTag) return;
    clickAble = false;
    report();
}

void TouchRange::come_into_reach() {
    if (markerType == MarkerType::DINO) {
        if (engine::SceneObject* shown = markerPart1.get()) shown->set_active(true);
        if (engine::SceneObject* hidden = markerPart2.get()) hidden->set_active(false);
        if (animalSound)
            if (SoundManager* sound = SoundManager::instance(world()))
                sound->playUIEfx(animalSound);
        if (engine::SceneObject* raised = markerPart1.get()) {
            auto& tweens = world().service<engine::Tweens>();
            // A rise still running from an earlier entry is stopped first, otherwise two tweens
            // would write the same local height.
            tweens.kill(*raised);  // coming back in starts the rise afresh
            tweens.local_move_y(*raised, kRaisedHeight, kRaiseSeconds).ease(engine::Ease::OutBack);
        }
    } else if (markerType == MarkerType::MARKER) {
        if (AnimateMarker* spin = animateMarker.get())
            spin->start_routine(spin->rotate(kSpinSeconds));
    }
}

void TouchRange::report() const {
    engine::EventLog::emit_to(
        world(), "reach",
        {{"name", object().name}, {"type", type_name_of(markerType)}, {"reachable", clickAble}});
}

}  // namespace game
