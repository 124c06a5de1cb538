// How far the first two fingers moved together in this frame, in pixels (positive when they
// close, negative when they spread): the distance between their previous positions (each
// position less its movement of the frame) less the distance between their positions now.
// Shared by the pinch controls of the model views. Main thread.
#pragma once

#include "engine/input.h"

namespace game {

struct PinchDelta {
    engine::Vec2 touchZeroPrevPos{0, 0}, touchOnePrevPos{0, 0};
    float prevTouchDeltaMag = 0, touchDeltaMag = 0, deltaMagnitudediff = 0;

    // Reads the first two touches of `input`, which must have at least two.
    void Measure(const engine::Input& input);
};

}  // namespace game
