// SphereCollider: a ball around `center`; its radius grows with the largest axis of the
// object's scale. Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void set_radius(float radius);

    Shape world_shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
