/*
 * Writes rotations between a captured start and an end.
 */
#include "engine/tween/tween_track.h"

namespace engine {

void SlerpTrack::capture(bool relative) {
    start_ = get_();
    end_ = relative ? start_ * value_ : value_;
}

void SlerpTrack::apply(float e) {
    if (e == 0) return set_(start_);
    if (e == 1) return set_(end_);
    set_(glm::slerp(start_, end_, e));
}

void AxisAddTrack::apply(float e) {
    if (e == 0) return set_(start_);
    // The angles are scaled before conversion, so 720 degrees at e = 0.25 gives 180; a quaternion
    // would lose the whole turns.
    set_(start_ * quat_from_euler(degrees_ * e));
}

}  // namespace engine
