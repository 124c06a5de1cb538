// PinchGesture: Ctrl + mouse wheel as a two-finger pinch, for the views that zoom only by pinch
// (the AR viewer's camera controls). The first notch puts two fingers down around the mouse; in
// each later frame the fingers move apart (wheel away from the user: zoom in) or together by the
// notches that arrived; a few quiet frames after the last notch they lift. Downs, moves and the
// lift land in different frames, so the game sees Began, then Moved with real deltas, then Ended.
// Main thread: `wheel` from SDL event handling, `update` once per frame before the World steps.
#pragma once

#include "client/finger_ids.h"
#include "engine/input.h"

namespace client {

class PinchGesture {
  public:
    static constexpr float kStartSpread = 200;  // pixels between the fingers when they go down
    static constexpr float kPixelsPerNotch = 24;
    static constexpr float kMinSpread = 20;
    static constexpr int kQuietFramesToLift = 6;

    PinchGesture(engine::Input& input, FingerIds& fingers) : input_(input), fingers_(fingers) {}

    void wheel(float notches, engine::Vec2 centre);
    void update();
    void cancel();  // lifts the fingers at once (focus lost)
    bool active() const { return state_ != State::Idle; }

  private:
    engine::Vec2 finger_position(int which) const;

    enum class State { Idle, JustDown, Holding };
    engine::Input& input_;
    FingerIds& fingers_;
    State state_ = State::Idle;
    int finger_[2] = {-1, -1};
    engine::Vec2 centre_{0, 0};
    float spread_ = kStartSpread;
    float target_spread_ = kStartSpread;
    int quiet_frames_ = 0;
};

}  // namespace client
