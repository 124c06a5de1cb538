/*
 * Keeps an object's world matrix, rotation and scale as a lazily computed product of its parent
 * chain. Local setters store a value and call changed(), which marks the subtree stale; world
 * readers go through world(), which recomputes only when stale. World-space setters convert their
 * value into the parent's frame and end in the local setters, so those writes mark the subtree
 * too.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {
void Transform::changed() {
    if (stale_) return;  // the subtree below is stale already (and stamped since it went so)
    // Set before the recursion. A stale transform has only stale descendants, which is what lets
    // the early return above skip a whole subtree.
    stale_ = true;
    owner_.world().note_moved(owner_.move_slot());
    for (SceneObject* child : owner_.children()) child->transform().changed();
}

const Transform::World& Transform::world() const {
    if (!stale_) return world_;
    const Mat4 local = local_matrix();
    if (const SceneObject* parent = owner_.parent()) {
        // Brings the ancestors up to date first, so no transform is ever fresh below a stale one;
        // changed() relies on that.
        const World& above = parent->transform().world();
        world_.matrix = above.matrix * local;
        // Normalized again so that rounding does not build up along a deep chain.
        world_.rotation = glm::normalize(above.rotation * local_rotation_);
        // Multiplied per component without regard to rotation, so below a turned parent with
        // uneven scale it only approximates what the matrix does.
        world_.scale = above.scale * local_scale_;
    } else {
        world_.matrix = local;
        world_.rotation = local_rotation_;
        world_.scale = local_scale_;
    }
    ++world_.version;  // a new state of this transform, told apart from every earlier one
    stale_ = false;
    return world_;
}

// Goes through world(), so a pending change is computed and counted before the number is returned.
std::uint64_t Transform::world_version() const {
    return world().version;
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
}

void Transform::set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
    changed();
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
}

Vec3 Transform::position() const {
    return Vec3(world().matrix[3]);
}

Quat Transform::rotation() const {
    return world().rotation;
}

Vec3 Transform::lossy_scale() const {
    return world().scale;
}

void Transform::set_position(Vec3 world_position) {
    const SceneObject* parent = owner_.parent();
    set_local_position(parent ? parent->transform().inverse_transform_point(world_position)
                              : world_position);
}

void Transform::set_rotation(Quat world_rotation) {
    const SceneObject* parent = owner_.parent();
    // World is parent * local, so local is inverse(parent) * world.
    set_local_rotation(parent ? glm::inverse(parent->transform().rotation()) * world_rotation
                              : world_rotation);
}

// Scale acts on a point first, then rotation, then translation: unrotated, with scale 2 and
// position (1,0,0), the point (1,0,0) lands on (3,0,0).
Mat4 Transform::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

const Mat4& Transform::local_to_world() const {
    return world().matrix;
}

Vec3 Transform::transform_point(Vec3 local) const {
    return Vec3(local_to_world() * Vec4(local, 1.0f));
}

Vec3 Transform::inverse_transform_point(Vec3 world_point) const {
    return Vec3(world_to_local() * Vec4(world_point, 1.0f));
}

void Transform::translate(Vec3 delta, bool world_space) {
    // A local delta is turned but not scaled, so its length is in world units in both cases.
    set_position(position() + (world_space ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 euler_degrees, bool world_space) {
    Quat r = quat_from_euler(euler_degrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (world_space) {
        set_rotation(r * rotation());
    } else {
        set_local_rotation(local_rotation_ * r);
    }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat r = quat_angle_axis(degrees, axis);
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target at this very position gives no direction to face, so the rotation stays as it is.
    if (glm::length(dir) < 1e-9f) return;
    set_rotation(quat_look_rotation(dir, up));
}

}  // namespace engine
