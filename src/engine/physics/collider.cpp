/*
 * Ties a collider to its World's Physics service, which holds it from enable to disable; ray tests
 * build the shape afresh from the current transform.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

float max_abs_component(Vec3 v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

int Collider::layer() const {
    return object().layer;
}

Rigidbody* Collider::attached_rigidbody() const {
    auto* physics = world().find_service<Physics>();
    return physics ? nearest_body(object(), physics->bodies()) : nullptr;
}

std::optional<ShapeHit> Collider::raycast(const Ray& ray, float max_distance) const {
    return raycast_shape(ray, world_shape(), max_distance);
}

void Collider::on_enable() {
    world().service<Physics>().add(*this);
}

// Tolerates a missing service, unlike enabling, so there is simply nothing to leave then.
void Collider::on_disable() {
    if (auto* physics = world().find_service<Physics>()) physics->remove(*this);
}

}  // namespace engine
