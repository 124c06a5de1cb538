#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {
// Fixed frame steps of float seconds add up a hair short of the duration (25 steps of 0.02f
// sum to 0.49999999); within this margin the tween counts as finished on that frame.
constexpr double kTimeMargin = 1e-5;
}  // namespace

Tween::Tween(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track,
             std::int64_t created_frame)
    : target_(std::move(target)),
      duration_(duration),
      track_(std::move(track)),
      created_frame_(created_frame) {
    if (!std::isfinite(duration_) || duration_ < 0) {
        Log::warning("Tween: duration " + std::to_string(duration) +
                     " is not a time; ends at once");
        duration_ = 0;
    }
}

void Tween::start() {
    started_ = true;
    track_->capture(relative);
}

void Tween::advance(double seconds) {
    if (dead_) return;
    if (target_.gone()) {
        dead_ = true;
        return;
    }
    if (waiting_) {
        waiting_ = false;
        elapsed_ = -static_cast<double>(std::max(delay, 0.0f));
    }
    elapsed_ += seconds;
    if (elapsed_ < 0) return;
    if (!started_) start();

    if (!forever() && elapsed_ >= duration_ * std::max(loops, 1) - kTimeMargin) return finish(true);
    if (duration_ <= 0) {  // a zero-length forever loop rests on its end value
        track_->apply(1);
    } else {
        double cycle = std::floor(elapsed_ / duration_);
        float progress = static_cast<float>(elapsed_ / duration_ - cycle);
        bool backwards = loop_type == Loop::Yoyo && static_cast<std::int64_t>(cycle) % 2 == 1;
        track_->apply(evaluate(ease, backwards ? 1 - progress : progress));
    }
    if (on_update) on_update();
}

void Tween::finish(bool notify) {
    int cycles = std::max(loops, 1);
    bool ends_at_start = loop_type == Loop::Yoyo && cycles % 2 == 0;
    track_->apply(ends_at_start ? 0.0f : 1.0f);
    dead_ = true;
    if (on_update) on_update();
    if (notify && on_complete) {
        auto callback =
            std::move(on_complete);  // may kill or create tweens, even this one's target
        callback();
    }
}

void Tween::kill(bool complete) {
    if (dead_) return;
    if (!complete || target_.gone()) {
        dead_ = true;
        return;
    }
    if (!started_) start();
    finish(!forever());
}

}  // namespace engine
