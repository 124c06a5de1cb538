#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"

namespace engine {

Vec3 Transform::position() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return local_position_;
    return parent->transform().transform_point(local_position_);
}

Quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return local_rotation_;
    return glm::normalize(parent->transform().rotation() * local_rotation_);
}

Vec3 Transform::lossy_scale() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return local_scale_;
    return parent->transform().lossy_scale() * local_scale_;
}

void Transform::set_position(Vec3 world) {
    const SceneObject* parent = owner_.parent();
    local_position_ = parent ? parent->transform().inverse_transform_point(world) : world;
}

void Transform::set_rotation(Quat world) {
    const SceneObject* parent = owner_.parent();
    Quat q = parent ? glm::inverse(parent->transform().rotation()) * world : world;
    local_rotation_ = glm::normalize(q);
}

Mat4 Transform::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

Mat4 Transform::local_to_world() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().local_to_world() * local_matrix() : local_matrix();
}

Vec3 Transform::transform_point(Vec3 local) const {
    return Vec3(local_to_world() * Vec4(local, 1.0f));
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return Vec3(world_to_local() * Vec4(world, 1.0f));
}

void Transform::translate(Vec3 delta, bool world_space) {
    set_position(position() + (world_space ? delta : rotation() * delta));
}

void Transform::rotate(Vec3 euler_degrees, bool world_space) {
    Quat r = quat_from_euler(euler_degrees);
    if (world_space) {
        set_rotation(r * rotation());
    } else {
        local_rotation_ = glm::normalize(local_rotation_ * r);
    }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat r = quat_angle_axis(degrees, axis);
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-9f) return;
    set_rotation(quat_look_rotation(dir, up));
}

}  // namespace engine
