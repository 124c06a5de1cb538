// SphereCollider: a ball around `center`; its radius grows with the largest axis of the
// object's scale. Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    Shape world_shape() const override;
    ShapeSettings shape_settings() const override {
        return {center, Vec4(radius, 0, 0, 0), is_trigger};
    }
};

}  // namespace engine
