// CapsuleCollider: a cylinder with rounded ends around `center`, lying along one of the
// object's axes. `height` is the whole length, ends included (never less than the diameter);
// the height follows the scale of that axis, the radius the larger of the other two.
// Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis axis = CapsuleAxis::Y;

    Shape world_shape() const override;
    ShapeSettings shape_settings() const override {
        return {center, Vec4(radius, height, static_cast<float>(axis), 0), is_trigger};
    }
};

}  // namespace engine
