// Collider: the base of the shape components (SphereCollider, BoxCollider, CapsuleCollider).
// A collider is a solid that rigid bodies rest on, or a trigger volume that only reports who
// enters and leaves it (on_trigger_enter/exit, delivered to every enabled component of both
// objects in the Physics phase). It sits on its object's layer and follows its object's world
// transform and scale. While enabled on an active object it is registered with the World's
// Physics service, which answers ray casts and overlap queries against it. The settings its
// world shape is made from (centre, size or radius, trigger or not) are set through setters,
// which tell the Physics service, so kept shapes are taken again for what changed and nothing
// else is read each frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/physics/ray.h"
#include "engine/physics/shape.h"
#include "engine/physics/shape_raycast.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    float friction = 0.6f;    // of a body sliding on it: 0 slides on, 1 stops within an instant
    float bounciness = 0.0f;  // share of the impact speed a body keeps when it hits, 0..1

    Vec3 center() const { return center_; }  // in the object's local space
    void set_center(Vec3 center);
    bool is_trigger() const { return is_trigger_; }  // reports overlaps, stops nothing
    void set_is_trigger(bool is_trigger);

    // The shape in world space, from the object's current transform.
    virtual Shape world_shape() const = 0;
    Bounds bounds() const { return shape_bounds(world_shape()); }  // world AABB
    int layer() const;
    // The rigid body that moves this collider: the nearest enabled one on its object or an
    // ancestor.
    Rigidbody* attached_rigidbody() const;
    // Exact ray test against this collider alone (no layer or trigger filter).
    std::optional<ShapeHit> raycast(const Ray& ray, float max_distance) const;

    void on_enable() final;
    void on_disable() final;

  protected:
    // Called by each setter of a setting the world shape is made from.
    void shape_changed();

  private:
    friend class Physics;
    friend class TriggerEvents;
    int registry_index_ = -1;            // place in the Physics registry; -1 while not registered
    std::uint64_t registry_serial_ = 0;  // order of registration: events go out in this order
    Vec3 center_{0, 0, 0};
    bool is_trigger_ = false;
};

// The largest absolute component: how a uniform size (a radius) follows a non-uniform scale.
float max_abs_component(Vec3 v);

}  // namespace engine
