// BoxCollider: a box of `size` around `center`, turned with the object's rotation and
// stretched by its scale along the object's own axes. Main thread only.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);

    Shape world_shape() const override;

  private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
