/*
 * Half extents are taken from the magnitudes of size and scale, so a mirrored object still yields
 * a non-negative box.
 */
#include "engine/physics/box_collider.h"

#include "engine/transform.h"

namespace engine {

void BoxCollider::set_size(Vec3 size) {
    size_ = size;
    shape_changed();
}

Shape BoxCollider::world_shape() const {
    const Transform& t = transform();
    return BoxShape{t.transform_point(center()), glm::mat3_cast(t.rotation()),
                    glm::abs(size_ * t.lossy_scale()) * 0.5f};
}

}  // namespace engine
