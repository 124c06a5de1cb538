/*
 * Keeps the registries of enabled colliders and bodies, answers ray and sphere queries by scanning
 * the colliders, and runs the Physics phase. Registry changes mark the snapshot stale, and shape
 * changes are noted in it singly. In each round of `run_phase` the snapshot is refreshed first,
 * then the bodies step, then trigger pair changes are delivered. Queries bypass the snapshot and
 * ask each collider directly.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/body_solver.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

SceneObject& RaycastHit::object() const {
    return collider->object();
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider->attached_rigidbody();
}

Physics::Physics(World& world) : world_(world), snapshot_(world) {
    // The hook captures `this`, so the destructor must remove it before the service goes away.
    hook_ = world_.add_phase_hook(FramePhase::Physics, [this] { run_phase(); });
}

Physics::~Physics() {
    world_.remove_phase_hook(hook_);
}

void Physics::add(Collider& collider) {
    // A non-negative index means already registered, so a repeated add does nothing.
    if (collider.registry_index_ >= 0) return;
    collider.registry_index_ = static_cast<int>(colliders_.size());
    // Each registration takes a new serial, so a collider that is disabled and enabled again
    // counts as a newcomer in trigger events.
    collider.registry_serial_ = next_serial_++;
    colliders_.push_back(&collider);
    snapshot_stale_ = true;
}

void Physics::remove(Collider& collider) {
    int index = collider.registry_index_;
    if (index < 0) return;
    // The last collider fills the gap: removing B from [A, B, C, D] leaves [A, D, C]. Registry
    // order is therefore not registration order.
    colliders_[index] = colliders_.back();
    colliders_[index]->registry_index_ = index;
    colliders_.pop_back();
    // Must follow the index update above, which writes to this same collider when it was the last
    // one.
    collider.registry_index_ = -1;
    triggers_.forget(collider);
    snapshot_stale_ = true;
}

// Bodies keep their registration order (two moving bodies meet from the first one), so removal
// shifts the later ones down.
void Physics::add(Rigidbody& body) {
    if (body.registry_index_ >= 0) return;
    body.registry_index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    snapshot_stale_ = true;
}

void Physics::remove(Rigidbody& body) {
    int index = body.registry_index_;
    if (index < 0) return;
    bodies_.erase(bodies_.begin() + index);
    // Every later body moved down one place, so its stored index must follow or its own removal
    // would erase another body.
    for (std::size_t i = index; i < bodies_.size(); ++i)
        bodies_[i]->registry_index_ = static_cast<int>(i);
    body.registry_index_ = -1;
    snapshot_stale_ = true;
}

void Physics::shape_changed(const Collider& collider) {
    // A pending rebuild takes every entry anew, so single changes need no note then.
    if (!snapshot_stale_) snapshot_.note_changed(collider.registry_index_);
}

void Physics::refresh_snapshot() {
    if (snapshot_stale_)
        snapshot_.rebuild(colliders_, bodies_);
    else
        snapshot_.refresh_changed();
    snapshot_stale_ = false;
}

void Physics::run_phase() {
    const Time& time = world_.time();
    const float fixed = time.fixed_delta_time;
    int steps = 0;
    if (fixed > 0 && std::isfinite(fixed)) {
        // With a step of 0.02 s, a frame of 0.05 s gives two steps and leaves 0.01 s for the next
        // frame.
        accumulator_ += std::clamp(static_cast<double>(time.delta_time), 0.0, kMaxCatchUp);
        // A hair of slack so that frames summing to a whole number of steps give exactly that.
        steps = static_cast<int>((accumulator_ + 1e-6 * fixed) / fixed);
        // The slack can round a step up slightly early; the floor at zero keeps that from becoming
        // a negative balance.
        accumulator_ = std::max(0.0, accumulator_ - steps * static_cast<double>(fixed));
    } else if (!warned_fixed_step_) {
        Log::error(
            "Physics: fixed_delta_time must be a positive number of seconds; bodies stand still");
        warned_fixed_step_ = true;
    }

    // Code (and trigger handlers, between the rounds) may have moved or changed colliders:
    // each round takes again what changed.
    // After colliders came or went the pairs are searched in full, else only around what changed.
    int rounds = std::max(steps, 1);
    for (int i = 0; i < rounds; ++i) {
        // Read before the refresh, which clears the flag.
        const bool anew = snapshot_stale_;
        refresh_snapshot();
        if (i < steps) BodySolver{}.step(bodies_, snapshot_, gravity, fixed);
        if (anew) {
            triggers_.update(snapshot_.search_trigger_pairs());
        } else {
            snapshot_.pair_changes(ended_, started_);
            triggers_.update_changes(ended_, started_);
        }
    }
}

bool Physics::queryable(const Collider& collider, LayerMask mask, bool query_triggers) const {
    return mask.contains(collider.layer()) && (query_triggers || !collider.is_trigger());
}

std::optional<RaycastHit> Physics::hit_on(Collider& collider, const Ray& ray, float max_distance,
                                          LayerMask mask, bool query_triggers) const {
    // The cheap layer and trigger filter runs before the exact ray test.
    if (!queryable(collider, mask, query_triggers)) return std::nullopt;
    auto hit = collider.raycast(ray, max_distance);
    if (!hit) return std::nullopt;
    return RaycastHit{&collider, ray.point_at(hit->distance), hit->normal, hit->distance};
}

std::vector<RaycastHit> Physics::raycast_all(const Ray& ray, float max_distance, LayerMask mask,
                                             bool query_triggers) const {
    std::vector<RaycastHit> hits;
    for (Collider* c : colliders_)
        if (auto hit = hit_on(*c, ray, max_distance, mask, query_triggers)) hits.push_back(*hit);
    // Stable, so hits at equal distance stay in registry order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float max_distance, LayerMask mask,
                                           bool query_triggers) const {
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        // Each hit shortens the reach for the colliders after it.
        if (auto hit = hit_on(*c, ray, best ? best->distance : max_distance, mask, query_triggers))
            if (!best || hit->distance < best->distance) best = hit;
    }
    return best;
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                               bool query_triggers) const {
    std::vector<Collider*> found;
    // Written as a negation so that a NaN radius is refused as well; zero still tests a single
    // point.
    if (!(radius >= 0)) return found;
    Shape ball = SphereShape{center, radius};
    for (Collider* c : colliders_)
        if (queryable(*c, mask, query_triggers) && shapes_overlap(ball, c->world_shape()))
            found.push_back(c);
    return found;
}

}  // namespace engine
