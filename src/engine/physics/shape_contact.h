// Overlap and penetration of two world-space shapes: the trigger tests and the contact of a
// rigid body with solid colliders. Spheres and capsules are exact (point and segment distances),
// box against box uses separating axes. Any thread.
#pragma once

#include <optional>

#include "engine/physics/shape.h"

namespace engine {

struct Contact {
    Vec3 normal{0, 1, 0};  // unit direction that moves the first shape out of the second
    float depth = 0;       // how far along `normal` it must move; 0 when just touching
};

// Nothing when the shapes are apart; touching shapes overlap with depth 0.
std::optional<Contact> shape_contact(const Shape& a, const Shape& b);

inline bool shapes_overlap(const Shape& a, const Shape& b) {
    return shape_contact(a, b).has_value();
}

}  // namespace engine
