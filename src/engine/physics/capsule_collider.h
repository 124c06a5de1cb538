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
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    CapsuleAxis axis() const { return axis_; }
    void set_axis(CapsuleAxis axis);

    Shape world_shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace engine
