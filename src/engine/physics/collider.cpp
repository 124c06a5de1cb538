#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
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
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* body = o->get_component<Rigidbody>())
            return body->active_and_enabled() ? body : nullptr;
    return nullptr;
}

std::optional<ShapeHit> Collider::raycast(const Ray& ray, float max_distance) const {
    return raycast_shape(ray, world_shape(), max_distance);
}

void Collider::on_enable() {
    world().service<Physics>().add(*this);
}

void Collider::on_disable() {
    if (auto* physics = world().find_service<Physics>()) physics->remove(*this);
}

}  // namespace engine
