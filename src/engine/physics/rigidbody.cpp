/*
 * Sums the pushes given to a body between fixed steps and enters or leaves the Physics registry as
 * the component is switched on and off. add_force and add_torque filter through accepts, then add
 * to separate linear and angular sums kept by mode. velocity_delta folds such a set of sums into
 * one change of velocity.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

void Rigidbody::set_mass(float kilograms) {
    // The negated test also catches NaN. Zero must stay out because velocity_delta divides by the
    // mass.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::warning("Rigidbody on '" + object().name + "': mass " + std::to_string(kilograms) +
                     " refused, keeping " + std::to_string(mass_));
        return;
    }
    mass_ = kilograms;
}

bool Rigidbody::accepts(Vec3 amount, const char* what) const {
    // A single NaN would spoil the whole sum. Finite pushes on a kinematic body are dropped
    // without a log.
    if (std::isfinite(amount.x) && std::isfinite(amount.y) && std::isfinite(amount.z))
        return !is_kinematic;
    Log::warning("Rigidbody on '" + object().name + "': ignored a " + what +
                 " that is not a finite number");
    return false;
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (accepts(force, "force")) linear_.add(force, mode);
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (accepts(torque, "torque")) angular_.add(torque, mode);
}

void Rigidbody::Pushes::add(Vec3 amount, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force += amount;
            break;
        case ForceMode::Acceleration:
            acceleration += amount;
            break;
        case ForceMode::Impulse:
            impulse += amount;
            break;
        case ForceMode::VelocityChange:
            velocity_change += amount;
            break;
    }
}

Vec3 Rigidbody::Pushes::velocity_delta(float mass, float dt) const {
    // Only force and acceleration scale with dt. With mass 2 and dt 0.02, force 10, impulse 4 and
    // velocity change 1 give 0.1 + 2 + 1 = 3.1.
    return (force / mass + acceleration) * dt + impulse / mass + velocity_change;
}

void Rigidbody::on_enable() {
    world().service<Physics>().add(*this);
}

void Rigidbody::on_disable() {
    // Looks the service up and accepts that there may be none, in which case there is no registry
    // to leave.
    if (auto* physics = world().find_service<Physics>()) physics->remove(*this);
}

}  // namespace engine
