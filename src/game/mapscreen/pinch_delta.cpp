/*
 * Works out the earlier finger positions from this frame's movement, so nothing has to be
 * remembered between calls: fingers 200 pixels apart before and 180 now give 20.
 */
#include "game/mapscreen/pinch_delta.h"

namespace game {

void PinchDelta::Measure(const engine::Input& input) {
    const engine::Touch& touchZero = input.touch(0);
    const engine::Touch& touchOne = input.touch(1);
    touchZeroPrevPos = touchZero.position - touchZero.delta_position;
    touchOnePrevPos = touchOne.position - touchOne.delta_position;
    prevTouchDeltaMag = glm::distance(touchZeroPrevPos, touchOnePrevPos);
    touchDeltaMag = glm::distance(touchZero.position, touchOne.position);
    deltaMagnitudediff = prevTouchDeltaMag - touchDeltaMag;
}

}  // namespace game
