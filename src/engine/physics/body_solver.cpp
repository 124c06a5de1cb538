/*
 * Advances rigid bodies by one time step in two passes. The first turns accumulated forces,
 * gravity and drag into new velocities and poses; the second pushes overlapping shapes apart and
 * applies bounce and friction impulses. Both share the collider snapshot, which must be refreshed
 * after each move so that later tests see current positions. Contacts change linear velocity only,
 * never spin.
 */
#include "engine/physics/body_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_snapshot.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A null body means a collider without a Rigidbody, which counts as immovable, just like a
// kinematic one.
bool dynamic(const Rigidbody* body) {
    return body && !body->is_kinematic;
}

// Turning inertia of a solid ball as wide as the body's colliders (a unit ball without any).
float inertia_of(const Rigidbody& body, const ColliderSnapshot& snapshot) {
    float radius = 0;
    bool any = false;
    for (const auto& e : snapshot.entries()) {
        if (e.body != &body) continue;
        Bounds b = e.bounds;
        // The radius is the largest distance along one axis from the body's position to a face of
        // its bounds, so off-centre colliders raise it.
        radius = std::max(radius, max_abs_component(b.max - body.transform().position()));
        radius = std::max(radius, max_abs_component(b.min - body.transform().position()));
        any = true;
    }
    if (!any || radius <= 0) radius = 0.5f;
    // Two fifths of m r squared, the solid ball formula: mass 2 and radius 0.5 give 0.4 * 2 * 0.25
    // = 0.2.
    return 0.4f * body.mass() * radius * radius;
}

}  // namespace

void BodySolver::step(const std::vector<Rigidbody*>& bodies, ColliderSnapshot& snapshot,
                      Vec3 gravity, float dt) {
    for (Rigidbody* body : bodies) {
        if (!dynamic(body)) {
            // Forces gathered while a body is not dynamic are dropped, or they would all act at
            // once when it becomes dynamic.
            body->linear_ = {};
            body->angular_ = {};
            continue;
        }
        integrate(*body, snapshot, gravity, dt);
        snapshot.refresh_body(*body);
    }
    // A separate pass, so contacts are tested only after all bodies have moved.
    for (Rigidbody* body : bodies)
        if (dynamic(body)) resolve_contacts(*body, snapshot);
}

void BodySolver::integrate(Rigidbody& body, const ColliderSnapshot& snapshot, Vec3 gravity,
                           float dt) {
    Vec3 v = body.velocity + body.linear_.velocity_delta(body.mass(), dt);
    if (body.use_gravity) v += gravity * dt;
    // Dividing rather than subtracting means strong drag slows a body without ever reversing it:
    // drag 2 over 0.5 s halves the speed.
    v /= 1.0f + std::max(body.drag, 0.0f) * dt;
    // The inertia divides only torques and angular impulses; look it up only for those.
    const auto& spin = body.angular_;
    bool needs_inertia = spin.force != Vec3(0) || spin.impulse != Vec3(0);
    Vec3 w = body.angular_velocity +
             spin.velocity_delta(needs_inertia ? inertia_of(body, snapshot) : 1.0f, dt);
    w /= 1.0f + std::max(body.angular_drag, 0.0f) * dt;
    // Cleared before the finite check, so a bad force is not applied again in the next step.
    body.linear_ = {};
    body.angular_ = {};

    Transform& t = body.transform();
    // The position uses the velocity just computed, not the old one, which keeps the integration
    // more stable.
    Vec3 p = t.position() + v * dt;
    float turn = glm::length(w) * dt;
    // Everything is checked before anything is written, so the transform keeps its last valid
    // pose.
    if (!finite(v) || !finite(w) || !finite(p) || !std::isfinite(turn)) {
        Log::error("Rigidbody on '" + body.object().name +
                   "': motion is no longer a finite number; the body is stopped where it was");
        body.velocity = Vec3(0);
        body.angular_velocity = Vec3(0);
        return;
    }
    body.velocity = v;
    body.angular_velocity = w;
    t.set_position(p);
    // The turn is multiplied on the left because w is in world axes; a zero turn is skipped, as w
    // would have no direction to normalise.
    if (turn > 0) t.set_rotation(glm::angleAxis(turn, w / glm::length(w)) * t.rotation());
}

void BodySolver::resolve_contacts(Rigidbody& body, ColliderSnapshot& snapshot) {
    auto& entries = snapshot.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].body != &body || entries[i].trigger) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const ColliderEntry& mine = entries[i];
            const ColliderEntry& other = entries[j];
            if (other.trigger || other.body == &body) continue;
            // A kinematic or missing body becomes null here and is treated as having infinite mass
            // and no velocity.
            Rigidbody* other_body = dynamic(other.body) ? other.body : nullptr;
            // Two moving bodies meet once, from the one registered first.
            if (other_body && other_body->registry_index_ < body.registry_index_) continue;
            // The cheap box test spares most pairs the exact shape test.
            if (!mine.bounds.intersects(other.bounds)) continue;
            auto contact = shape_contact(mine.shape, other.shape);
            if (!contact) continue;
            float friction =
                std::clamp((mine.collider->friction + other.collider->friction) * 0.5f, 0.0f, 1.0f);
            float bounce = std::clamp(
                (mine.collider->bounciness + other.collider->bounciness) * 0.5f, 0.0f, 1.0f);
            resolve(body, other_body, *contact, friction, bounce);
            // Later pairs in this loop must see the corrected positions, or the same overlap could
            // be pushed out twice.
            snapshot.refresh_body(body);
            if (other_body) snapshot.refresh_body(*other_body);
        }
    }
}

void BodySolver::resolve(Rigidbody& body, Rigidbody* other, const Contact& contact, float friction,
                         float bounciness) {
    float wa = 1.0f / body.mass();
    // An inverse mass of zero makes the other side immovable: the body then takes the whole
    // correction and impulse.
    float wb = other ? 1.0f / other->mass() : 0.0f;
    float w = wa + wb;
    Vec3 n = contact.normal;

    Transform& ta = body.transform();
    // The lighter body moves further. With masses 1 and 3, wa / w is 1 / (4/3), so the first takes
    // three quarters of the depth and the other one quarter.
    ta.set_position(ta.position() + n * (contact.depth * wa / w));
    if (other)
        other->transform().set_position(other->transform().position() -
                                        n * (contact.depth * wb / w));

    Vec3 relative = body.velocity - (other ? other->velocity : Vec3(0));
    float into = glm::dot(relative, n);
    if (into >= 0) return;  // already separating
    // Slow contacts do not bounce, so a resting body settles instead of jittering.
    float e = -into > kBounceThreshold ? bounciness : 0.0f;
    float normal_impulse = -(1.0f + e) * into / w;
    Vec3 impulse = n * normal_impulse;
    Vec3 sliding = relative - n * into;
    float slide_speed = glm::length(sliding);
    if (slide_speed > 1e-6f) {
        // Friction is limited by the normal impulse, and also by the impulse that just stops the
        // sliding, so it cannot push a body backwards.
        float friction_impulse = std::min(friction * normal_impulse, slide_speed / w);
        impulse -= sliding / slide_speed * friction_impulse;
    }
    body.velocity += impulse * wa;
    if (other) other->velocity -= impulse * wb;
}

}  // namespace engine
