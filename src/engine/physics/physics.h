// Physics: the World's physics service (`world.service<Physics>()`). It answers ray casts and
// overlap queries against the enabled colliders, steps the rigid bodies in fixed steps and
// reports trigger enter/exit, all in the World's Physics phase (after the late ticks).
//
// Hand-written rather than built on a physics library: the game needs tap rays, reach volumes,
// one thrown ball landing on the ground and touch zones, on a few hundred colliders. A full
// engine would bring a second scene graph to keep in step with ours, its own units and
// threading, and far more than it would be used for; this layer stays small, exact where the
// game looks (ray hits, overlaps) and deterministic under the World's injectable time.
//
// Each Physics phase: the frame's scaled delta joins an accumulator that is spent in steps of
// `time().fixed_delta_time` (at most kMaxCatchUp seconds per frame, so a long stall does not
// run away). After each fixed step, and once in a frame without one, trigger pairs are
// compared with the last ones and the changes are delivered.
//
// Colliders and bodies register themselves in on_enable and leave in on_disable; hits hold raw
// collider pointers, valid until that collider is destroyed (at the end of the frame at the
// earliest). Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics/collider_snapshot.h"
#include "engine/physics/layers.h"
#include "engine/physics/ray.h"
#include "engine/physics/trigger_events.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // surface normal at the point, facing the ray's origin side
    float distance = 0;    // from the ray's origin to the point

    SceneObject& object() const;
    Rigidbody* rigidbody() const;  // the body that moves the collider, if any
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr double kMaxCatchUp = 1.0 / 3.0;  // simulated seconds per frame at most

    explicit Physics(World& world);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    ~Physics();

    Vec3 gravity{0, -9.81f, 0};

    // The nearest collider the ray enters within max_distance, on a layer of the mask;
    // triggers count unless query_triggers is false. Rays starting inside a collider miss it.
    std::optional<RaycastHit> raycast(const Ray& ray, float max_distance = kInfinity,
                                      LayerMask mask = LayerMask::default_raycast(),
                                      bool query_triggers = true) const;
    // Every such hit, nearest first.
    std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = kInfinity,
                                        LayerMask mask = LayerMask::default_raycast(),
                                        bool query_triggers = true) const;
    // The colliders touching or inside the ball.
    std::vector<Collider*> overlap_sphere(Vec3 center, float radius,
                                          LayerMask mask = LayerMask::everything(),
                                          bool query_triggers = true) const;

    const std::vector<Collider*>& colliders() const { return colliders_; }  // enabled ones
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }       // enabled ones
    std::size_t touching_trigger_pairs() const { return triggers_.touching_count(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void shape_changed(const Collider& collider);
    void run_phase();
    void refresh_snapshot();
    bool queryable(const Collider& collider, LayerMask mask, bool query_triggers) const;
    std::optional<RaycastHit> hit_on(Collider& collider, const Ray& ray, float max_distance,
                                     LayerMask mask, bool query_triggers) const;

    World& world_;
    int hook_ = 0;
    double accumulator_ = 0;
    bool warned_fixed_step_ = false;
    std::vector<Collider*> colliders_;
    std::uint64_t next_serial_ = 1;
    std::vector<Rigidbody*> bodies_;
    ColliderSnapshot snapshot_;
    bool snapshot_stale_ = true;  // colliders or bodies came or went: take every entry anew
    TriggerEvents triggers_;
    std::vector<ColliderSnapshot::Pair> ended_, started_;  // the last round's pair changes
};

}  // namespace engine
