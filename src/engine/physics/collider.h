// Collider: the base of the shape components (SphereCollider, BoxCollider, CapsuleCollider).
// A collider is a solid that rigid bodies rest on, or a trigger volume that only reports who
// enters and leaves it (on_trigger_enter/exit, delivered to every enabled component of both
// objects in the Physics phase). It sits on its object's layer and follows its object's world
// transform and scale. While enabled on an active object it is registered with the World's
// Physics service, which answers ray casts and overlap queries against it. Main thread only.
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
    Vec3 center{0, 0, 0};     // in the object's local space
    bool is_trigger = false;  // reports overlaps, stops nothing
    float friction = 0.6f;    // of a body sliding on it: 0 slides on, 1 stops within an instant
    float bounciness = 0.0f;  // share of the impact speed a body keeps when it hits, 0..1

    // The shape in world space, from the object's current transform.
    virtual Shape world_shape() const = 0;
    // The collider's own settings the world shape is made from besides the transform (centre,
    // size or radius, height and axis), so a kept shape can tell it is out of date.
    struct ShapeSettings {
        Vec3 center{0, 0, 0};
        Vec4 size{0, 0, 0, 0};
        bool is_trigger = false;
        bool operator==(const ShapeSettings&) const = default;
    };
    virtual ShapeSettings shape_settings() const = 0;
    Bounds bounds() const { return shape_bounds(world_shape()); }  // world AABB
    int layer() const;
    // The rigid body that moves this collider: the nearest enabled one on its object or an
    // ancestor.
    Rigidbody* attached_rigidbody() const;
    // Exact ray test against this collider alone (no layer or trigger filter).
    std::optional<ShapeHit> raycast(const Ray& ray, float max_distance) const;

    void on_enable() final;
    void on_disable() final;

  private:
    friend class Physics;
    friend class TriggerEvents;
    int registry_index_ = -1;            // place in the Physics registry; -1 while not registered
    std::uint64_t registry_serial_ = 0;  // order of registration: events go out in this order
};

// The largest absolute component: how a uniform size (a radius) follows a non-uniform scale.
float max_abs_component(Vec3 v);

}  // namespace engine
