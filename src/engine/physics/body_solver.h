// BodySolver: one fixed step of the rigid bodies. Semi-implicit Euler (velocity first, then
// position from the new velocity), rotation turned by the angular velocity, then a simple
// contact pass: a body overlapping a solid collider is pushed out along the contact normal and
// loses the speed it had into it, with the colliders' bounce and friction. Enough for a thrown ball
// to land and rest on the ground; there is no stacking solver. Used by the Physics service; main
// thread, Physics phase.
#pragma once

#include <vector>

#include "engine/math.h"

namespace engine {

class ColliderSnapshot;
class Rigidbody;
struct Contact;

class BodySolver {
  public:
    // Impacts slower than this along the normal do not bounce, so resting bodies settle.
    static constexpr float kBounceThreshold = 2.0f;  // metres per second

    void step(const std::vector<Rigidbody*>& bodies, ColliderSnapshot& snapshot, Vec3 gravity,
              float dt);

  private:
    void integrate(Rigidbody& body, const ColliderSnapshot& snapshot, Vec3 gravity, float dt);
    void resolve_contacts(Rigidbody& body, ColliderSnapshot& snapshot);
    void resolve(Rigidbody& body, Rigidbody* other, const Contact& contact, float friction,
                 float bounciness);
};

}  // namespace engine
