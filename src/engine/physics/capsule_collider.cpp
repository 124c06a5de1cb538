/*
 * Turns the local radius, height and axis into a world segment with a radius, computed on each
 * call from the current transform; the setters store the raw values and report the change.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/transform.h"

namespace engine {

void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    height_ = height;
    shape_changed();
}

void CapsuleCollider::set_axis(CapsuleAxis axis) {
    axis_ = axis;
    shape_changed();
}

Shape CapsuleCollider::world_shape() const {
    const Transform& t = transform();
    Vec3 scale = glm::abs(t.lossy_scale());
    int along = static_cast<int>(axis_);
    float across_scale = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    float r = std::max(radius_, 0.0f) * across_scale;
    // Half the segment between the cap centres, zero when the caps use up the height. With radius
    // 0.5, height 2, axis Y and scale (1, 3, 2), r is 1 and this is 2.
    float half_core = std::max(std::max(height_, 0.0f) * scale[along] * 0.5f - r, 0.0f);
    Vec3 local_axis(0);
    local_axis[along] = 1;
    Vec3 dir = t.rotation() * local_axis;
    Vec3 c = t.transform_point(center());
    return CapsuleShape{c - dir * half_core, c + dir * half_core, r};
}

}  // namespace engine
