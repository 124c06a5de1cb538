// Vector and rotation types of the engine (GLM), and the Euler-angle convention.
//
// World axes: x east (right), y up, z north (forward). Euler angles are in degrees and applied
// as roll about z, then pitch about x, then yaw about y, so a yaw of 90 turns +z (forward)
// towards +x (right).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};

Quat quat_identity();
Quat quat_from_euler(Vec3 degrees);   // (pitch x, yaw y, roll z)
Vec3 euler_from_quat(const Quat& q);  // each angle in [0, 360)
Quat quat_angle_axis(float degrees, Vec3 axis);
Quat quat_look_rotation(Vec3 forward, Vec3 up = kUp);  // identity for a zero forward
float angle_between(const Quat& a, const Quat& b);     // degrees, 0..180
Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees);
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
float lerp_angle(float a, float b, float t);     // degrees, along the shorter arc
float delta_angle(float current, float target);  // shortest signed difference, -180..180
float clamp01(float v);
// Critically damped approach of `current` to `target` taking about `smooth_time` seconds,
// at most `max_speed` units per second; `velocity` carries the state between frames.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt);
// The same for angles in degrees, along the shorter arc.
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time,
                        float max_speed, float dt);
float inverse_lerp(float a, float b, float v);

}  // namespace engine
