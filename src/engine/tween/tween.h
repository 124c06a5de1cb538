// Tween: one running animation of a value over game time, with delay, easing, loops and
// callbacks. Owned by the Tweens service, which advances it in the frame's tween phase; code
// holds a TweenHandle, never a Tween. Main thread only.
//
// Timeline: `delay` seconds of waiting, then `loops` cycles of `duration` seconds each (-1:
// forever). The start value is read when the delay is over. Restart cycles replay start->end;
// Yoyo cycles alternate start->end and end->start. The last cycle ends on its exact end value,
// then on_complete runs once (never for a forever loop).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_target.h"
#include "engine/tween/tween_track.h"

namespace engine {

enum class Loop { Restart, Yoyo };

class Tween {
  public:
    Tween(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track,
          std::int64_t created_frame);

    // Options; the timing ones (delay, loops, relative, unscaled) act only before the start.
    Ease ease = Ease::Default;
    int loops = 1;  // cycles; -1 (or any negative) repeats forever
    Loop loop_type = Loop::Restart;
    float delay = 0;
    bool relative = false;  // end = start + value
    bool unscaled = false;  // advance with unscaled time (runs while the game is paused)
    std::function<void()> on_complete;
    std::function<void()> on_update;  // after each value written

    const TweenTarget& target() const { return target_; }
    std::int64_t created_frame() const { return created_frame_; }
    bool alive() const { return !dead_; }

    // Moves the timeline on by `seconds`; a tween whose target is gone dies without a callback.
    void advance(double seconds);
    // Stops now. With `complete`, first writes the final value and runs on_complete (unless the
    // tween loops forever, which has no completion).
    void kill(bool complete);

  private:
    bool forever() const { return loops < 0; }
    void start();
    void finish(bool notify);

    TweenTarget target_;
    double duration_;
    std::unique_ptr<TweenTrack> track_;
    std::int64_t created_frame_;
    double elapsed_ = 0;  // seconds since the delay ended; negative while waiting
    bool waiting_ = true;
    bool started_ = false;
    bool dead_ = false;
};

}  // namespace engine
