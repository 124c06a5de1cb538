/*
 * Links a collider to its World's Physics service: enabling adds it, disabling removes it, and
 * setters in between report shape changes. Ray tests and body lookups are worked out afresh on
 * each call.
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
    // Null both when there is no Physics service and when no registered body sits on the object or
    // an ancestor.
    return physics ? nearest_body(object(), physics->bodies()) : nullptr;
}

std::optional<ShapeHit> Collider::raycast(const Ray& ray, float max_distance) const {
    // Builds the shape from the transform as it is now, not from the entry kept in the snapshot.
    return raycast_shape(ray, world_shape(), max_distance);
}

void Collider::set_center(Vec3 center) {
    center_ = center;
    shape_changed();
}

void Collider::set_is_trigger(bool is_trigger) {
    is_trigger_ = is_trigger;
    shape_changed();
}

void Collider::shape_changed() {
    if (registry_index_ < 0) return;  // registering takes the whole shape
    if (auto* physics = world().find_service<Physics>()) physics->shape_changed(*this);
}

void Collider::on_enable() {
    world().service<Physics>().add(*this);
}

void Collider::on_disable() {
    if (auto* physics = world().find_service<Physics>()) physics->remove(*this);
}

}  // namespace engine
