/*
 * Identifies what a tween animates by kind and key, and watches objects and components through
 * weak pointers that do not keep them alive.
 */
#include "engine/tween/tween_target.h"

#include "engine/scene_object.h"

namespace engine {

TweenTarget::TweenTarget(SceneObject& object)
    : kind_(Kind::Object),
      key_(reinterpret_cast<std::uintptr_t>(&object)),
      object_(object.weak_from_this()) {}

TweenTarget::TweenTarget(Component& component)
    : kind_(Kind::Component),
      key_(reinterpret_cast<std::uintptr_t>(&component)),
      component_(component.weak_from_this()) {}

TweenTarget TweenTarget::id(std::uint64_t id) {
    return TweenTarget(Kind::Id, id);
}

bool TweenTarget::gone() const {
    switch (kind_) {
        case Kind::Object: {
            auto object = object_.lock();
            return !object || object->destroyed();
        }
        case Kind::Component: {
            auto component = component_.lock();
            // A component also counts as gone as soon as its object is destroyed.
            return !component || component->destroyed() || component->object().destroyed();
        }
        case Kind::Id:
            return false;
    }
    return false;
}

}  // namespace engine
