// World-space collision shapes: what a collider is once its object's transform and scale are
// applied. The exact ray and overlap tests work on these plain values (shape_raycast.h,
// shape_contact.h). Usable on any thread.
#pragma once

#include <variant>

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace engine {

struct SphereShape {
    Vec3 center{0, 0, 0};
    float radius = 0;
};

// An oriented box: `axes` holds the box's local x, y and z directions (unit columns).
struct BoxShape {
    Vec3 center{0, 0, 0};
    glm::mat3 axes{1.0f};
    Vec3 half_extents{0, 0, 0};
};

// All points within `radius` of the segment from `a` to `b`.
struct CapsuleShape {
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    float radius = 0;
};

using Shape = std::variant<SphereShape, BoxShape, CapsuleShape>;

Bounds shape_bounds(const Shape& shape);

}  // namespace engine
