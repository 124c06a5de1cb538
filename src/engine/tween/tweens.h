// Tweens: the World's tween service (`world.service<Tweens>()`). It makes tweens of positions,
// scales, rotations, colours and any float or Vec3 reached through a getter/setter pair, and
// advances them all in the frame's tween phase (after delayed calls, before late ticks); their
// on_update and on_complete callbacks run there too. A tween made during a frame starts counting
// in the next frame, so a 0.5 s tween made before a run of fixed steps ends exactly on the step
// that reaches 0.5 s. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_target.h"

namespace engine {

class SceneObject;
class World;

enum class RotateMode {
    Fast,           // the shorter arc to the target rotation
    FastBeyond360,  // the Euler angles themselves, so 0 -> 720 turns twice
    LocalAxisAdd,   // the angles are added about the object's own axes (always relative)
};

class Tweens {
  public:
    explicit Tweens(World& world);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens();

    // --- scene objects (the object is the target) ---
    TweenHandle move(SceneObject& object, Vec3 to, float duration);          // world position
    TweenHandle local_move(SceneObject& object, Vec3 to, float duration);    // local position
    TweenHandle local_move_y(SceneObject& object, float y, float duration);  // local y only
    TweenHandle scale(SceneObject& object, Vec3 to, float duration);         // local scale
    TweenHandle rotate(SceneObject& object, Vec3 euler_degrees, float duration,
                       RotateMode mode = RotateMode::Fast);            // world rotation
    TweenHandle rotate(SceneObject& object, Quat to, float duration);  // world rotation
    TweenHandle local_rotate(SceneObject& object, Vec3 euler_degrees, float duration,
                             RotateMode mode = RotateMode::Fast);

    // --- values behind a getter/setter pair (UI picture colours, materials, volumes) ---
    TweenHandle color(TweenTarget target, std::function<Vec4()> get, std::function<void(Vec4)> set,
                      Vec4 to, float duration);  // r, g, b, a
    TweenHandle value(TweenTarget target, std::function<float()> get,
                      std::function<void(float)> set, float to, float duration);
    TweenHandle vector(TweenTarget target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       Vec3 to, float duration);

    // Kills every tween of `target`; with `complete`, each first jumps to its end and completes.
    // Returns how many were killed.
    int kill(const TweenTarget& target, bool complete = false);
    void kill_all(bool complete = false);
    bool is_tweening(const TweenTarget& target) const;
    std::size_t size() const;  // tweens waiting or running

  private:
    TweenHandle add(TweenTarget target, float duration, std::unique_ptr<TweenTrack> track);
    TweenHandle rotation(SceneObject& object, Vec3 euler_degrees, float duration, RotateMode mode,
                         bool local);
    void advance();

    World& world_;
    int hook_ = 0;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
