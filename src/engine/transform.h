// Transform: position, rotation and scale of a scene object, local to its parent and in the
// world. Part of every SceneObject. The world values are computed through the parent chain
// once and kept until this transform or one above it changes. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(quat_from_euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);
    void set_euler_angles(Vec3 degrees) { set_rotation(quat_from_euler(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 local_matrix() const;
    const Mat4& local_to_world() const;
    Mat4 world_to_local() const { return glm::inverse(local_to_world()); }
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 delta, bool world_space = false);
    void rotate(Vec3 euler_degrees, bool world_space = false);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void look_at(Vec3 target, Vec3 up = kUp);

    // Names the world values now held: it changes whenever this transform, an ancestor or the
    // parent itself changed, and only then, so a cache of anything computed from this
    // transform's world values (a collider's shape, a renderer's bounds) is stale exactly when
    // the number it kept differs.
    std::uint64_t world_version() const;
    // The world values are out of date for this transform and everything below it; called on
    // every local change and when the object moves to another parent.
    void changed();

    SceneObject& object() const { return owner_; }

  private:
    // The world values, computed through the parent chain on the first read after a change.
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        std::uint64_t version = 0;
    };
    const World& world() const;

    SceneObject& owner_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    mutable World world_;
    mutable bool stale_ = true;  // when set, every descendant's world values are stale too
};

}  // namespace engine
