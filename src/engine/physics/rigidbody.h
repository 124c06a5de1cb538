// Rigidbody: makes its object move under gravity, forces and contacts, integrated by the
// Physics service in fixed steps during the World's Physics phase. A kinematic body is moved
// only by code (its transform) and is not pushed by anything. Velocities are world space:
// metres per second, and radians per second about an axis. Main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class ForceMode {
    Force,           // newtons, spread over the next fixed step:       dv = F / m * dt
    Acceleration,    // metres per second squared, over the next step:  dv = a * dt
    Impulse,         // newton-seconds, at once:                        dv = J / m
    VelocityChange,  // metres per second, at once:                     dv = v
};

class Rigidbody : public Component {
  public:
    bool use_gravity = true;
    bool is_kinematic = false;
    Vec3 velocity{0, 0, 0};
    Vec3 angular_velocity{0, 0, 0};
    float drag = 0.0f;           // share of the speed lost per second (roughly, for small drags)
    float angular_drag = 0.05f;  // the same for the spin

    float mass() const { return mass_; }
    void set_mass(float kilograms);  // a mass that is not a positive number is refused and logged

    // Pushes applied in the next fixed step and then cleared; ignored while kinematic.
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque: the body turns like a solid ball as wide as its colliders.
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);

    void on_enable() final;
    void on_disable() final;

  private:
    friend class Physics;
    friend class BodySolver;

    // Pushes gathered since the last fixed step, by mode.
    struct Pushes {
        Vec3 force{0}, acceleration{0}, impulse{0}, velocity_change{0};
        void add(Vec3 amount, ForceMode mode);
        Vec3 velocity_delta(float mass, float dt) const;  // mass: the inertia for turning
    };

    bool accepts(Vec3 amount, const char* what) const;

    float mass_ = 1.0f;
    Pushes linear_;
    Pushes angular_;
    int registry_index_ = -1;  // place in the Physics registry; -1 while not registered
};

}  // namespace engine
