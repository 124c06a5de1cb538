/*
 * Turns a local radius into a world-space ball, computed afresh on each call.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/transform.h"

namespace engine {

void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

Shape SphereCollider::world_shape() const {
    const Transform& t = transform();
    // A negative radius counts as zero; 0.5 under scale (1, 2, 3) gives 1.5.
    return SphereShape{t.transform_point(center()),
                       std::max(radius_, 0.0f) * max_abs_component(t.lossy_scale())};
}

}  // namespace engine
