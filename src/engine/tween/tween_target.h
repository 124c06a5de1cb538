// TweenTarget: what a tween animates, used to find and kill the tweens of one thing. A target
// made from a scene object or a component also watches it: once it is destroyed the tween stops
// silently. An explicit id watches nothing (for values the tween's own closures keep alive).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class SceneObject;
class Component;

class TweenTarget {
  public:
    TweenTarget(SceneObject& object);
    TweenTarget(Component& component);
    static TweenTarget id(std::uint64_t id);

    bool operator==(const TweenTarget& other) const {
        return kind_ == other.kind_ && key_ == other.key_;
    }
    // The watched object or component is destroyed (or destroying at the end of this frame).
    bool gone() const;

  private:
    enum class Kind { Object, Component, Id };
    TweenTarget(Kind kind, std::uintptr_t key) : kind_(kind), key_(key) {}

    Kind kind_;
    std::uintptr_t key_;
    std::weak_ptr<SceneObject> object_;
    std::weak_ptr<Component> component_;
};

}  // namespace engine
