// TweenTrack: the value one tween drives, read and written through closures, so positions,
// rotations, colours of UI pictures and materials, and audio volumes are all tweened alike.
// `capture` reads the start value when the tween starts (after its delay); `apply` writes the
// value at an eased progress: the exact start at 0 and the exact end at 1, extrapolated beyond
// (back and elastic curves overshoot). Main thread, in the tween phase.
#pragma once

#include <functional>
#include <utility>

#include "engine/math.h"

namespace engine {

class TweenTrack {
  public:
    virtual ~TweenTrack() = default;
    virtual void capture(bool relative) = 0;
    virtual void apply(float eased) = 0;
};

// A float, Vec3 or Vec4 interpolated in a straight line; relative: end = start + value.
template <typename T>
class ValueTrack final : public TweenTrack {
  public:
    ValueTrack(std::function<T()> get, std::function<void(T)> set, T value)
        : get_(std::move(get)), set_(std::move(set)), value_(value) {}

    void capture(bool relative) override {
        start_ = get_();
        end_ = relative ? start_ + value_ : value_;
    }
    void apply(float e) override {
        if (e == 0) return set_(start_);
        if (e == 1) return set_(end_);
        set_(start_ + (end_ - start_) * e);
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T value_;
    T start_{};
    T end_{};
};

// A rotation along the shorter arc; relative: end = start turned by value about its own axes.
class SlerpTrack final : public TweenTrack {
  public:
    SlerpTrack(std::function<Quat()> get, std::function<void(Quat)> set, Quat value)
        : get_(std::move(get)), set_(std::move(set)), value_(value) {}

    void capture(bool relative) override;
    void apply(float e) override;

  private:
    std::function<Quat()> get_;
    std::function<void(Quat)> set_;
    Quat value_;
    Quat start_{1, 0, 0, 0};
    Quat end_{1, 0, 0, 0};
};

// Euler angles added about the object's own axes, so whole turns (360° and more) spin fully.
class AxisAddTrack final : public TweenTrack {
  public:
    AxisAddTrack(std::function<Quat()> get, std::function<void(Quat)> set, Vec3 degrees)
        : get_(std::move(get)), set_(std::move(set)), degrees_(degrees) {}

    void capture(bool) override { start_ = get_(); }
    void apply(float e) override;

  private:
    std::function<Quat()> get_;
    std::function<void(Quat)> set_;
    Vec3 degrees_;
    Quat start_{1, 0, 0, 0};
};

}  // namespace engine
