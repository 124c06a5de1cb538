/*
 * Plays a pinch as a small state machine: wheel claims two fingers and sets a target spread, and
 * update moves the fingers to it once per frame and later lifts them. Both update and cancel give
 * the fingers back to the shared ids.
 */
#include "client/pinch_gesture.h"

#include <algorithm>

namespace client {

engine::Vec2 PinchGesture::finger_position(int which) const {
    float half = spread_ * 0.5f;
    return centre_ + engine::Vec2(which == 0 ? -half : half, 0);
}

void PinchGesture::wheel(float notches, engine::Vec2 centre) {
    if (state_ == State::Idle) {
        centre_ = centre;
        spread_ = target_spread_ = kStartSpread;
        for (int i = 0; i < 2; ++i) {
            finger_[i] = fingers_.claim();
            input_.touch_down(finger_[i], finger_position(i));
        }
        state_ = State::JustDown;
    }
    // Notches add up between updates: from 200, two notches make 248, so the fingers go to 124
    // pixels on either side of the centre. Ten notches back would make -40 and stop at 20.
    target_spread_ = std::max(kMinSpread, target_spread_ + notches * kPixelsPerNotch);
    quiet_frames_ = 0;
}

void PinchGesture::update() {
    switch (state_) {
        case State::Idle:
            return;
        case State::JustDown:  // the downs go into this frame; the first move into the next
            state_ = State::Holding;
            return;
        case State::Holding:
            if (target_spread_ != spread_) {
                spread_ = target_spread_;
                for (int i = 0; i < 2; ++i) input_.touch_move(finger_[i], finger_position(i));
                quiet_frames_ = 0;
            } else if (++quiet_frames_ >= kQuietFramesToLift) {
                for (int i = 0; i < 2; ++i) {
                    input_.touch_up(finger_[i], finger_position(i));
                    fingers_.release(finger_[i]);
                }
                state_ = State::Idle;
            }
            return;
    }
}

void PinchGesture::cancel() {
    if (state_ == State::Idle) return;
    for (int i = 0; i < 2; ++i) {
        input_.touch_cancel(finger_[i]);
        fingers_.release(finger_[i]);
    }
    state_ = State::Idle;
}

}  // namespace client
