// BoxCollider: a box of `size` around `center`, turned with the object's rotation and
// stretched by its scale along the object's own axes. Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

    Shape world_shape() const override;
    ShapeSettings shape_settings() const override { return {center, Vec4(size, 0), is_trigger}; }
};

}  // namespace engine
