// TweenHandle: the fluent face of one tween, returned by every Tweens call:
//
//   tweens.move(obj, to, 0.5f).ease(Ease::OutBack).loops(-1, Loop::Yoyo).on_complete(fn);
//
// Set the timing options (delay, loops, relative, unscaled) right after creating the tween;
// they are read when it starts. A handle stays safe to use after its tween ended or was killed:
// every call is then ignored. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenHandle& ease(Ease ease);
    TweenHandle& loops(int count, Loop type = Loop::Restart);  // -1: forever
    TweenHandle& delay(float seconds);
    TweenHandle& relative(bool on = true);  // the value given is added to the start value
    TweenHandle& unscaled(bool on = true);  // ignores the time scale
    TweenHandle& on_complete(std::function<void()> fn);  // once, after the last loop
    TweenHandle& on_update(std::function<void()> fn);    // after every value written

    void kill(bool complete = false);
    bool active() const;  // still waiting or running

  private:
    std::shared_ptr<Tween> live() const;
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
