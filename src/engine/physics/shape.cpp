#include "engine/physics/shape.h"

namespace engine {

namespace {

Bounds around(Vec3 center, Vec3 extents) {
    return Bounds{center - extents, center + extents};
}

struct BoundsOf {
    Bounds operator()(const SphereShape& s) const { return around(s.center, Vec3(s.radius)); }
    Bounds operator()(const BoxShape& b) const {
        // Each world axis reaches as far as the box's axes projected on it.
        glm::mat3 abs_axes(glm::abs(b.axes[0]), glm::abs(b.axes[1]), glm::abs(b.axes[2]));
        return around(b.center, abs_axes * b.half_extents);
    }
    Bounds operator()(const CapsuleShape& c) const {
        Bounds out = around(c.a, Vec3(c.radius));
        out.encapsulate(around(c.b, Vec3(c.radius)));
        return out;
    }
};

}  // namespace

Bounds shape_bounds(const Shape& shape) {
    return std::visit(BoundsOf{}, shape);
}

}  // namespace engine
