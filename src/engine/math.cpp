/*
 * Builds and takes apart rotations, and moves numbers, points and angles towards targets. The
 * angle helpers rest on delta_angle, which finds the shorter way round, and the rotation helpers
 * guard against zero-length axes and rounding that would turn into NaN.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat quat_identity() {
    return Quat(1, 0, 0, 0);
}

Quat quat_angle_axis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    // The axis need not be a unit vector, but one of almost no length has no direction to divide
    // out.
    if (len < 1e-9f) return quat_identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat quat_from_euler(Vec3 d) {
    // Applied z, then x, then y: q = qy * qx * qz.
    return quat_angle_axis(d.y, kUp) * quat_angle_axis(d.x, kRight) *
           quat_angle_axis(d.z, kForward);
}

static float wrap360(float a) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative can round to
    // exactly 360 after the addition, which the last test turns into 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 euler_from_quat(const Quat& qin) {
    Quat q = glm::normalize(qin);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row] in GLM.
    float sx = -m[2][1];  // row 1, col 2 = -sin(x)
    // Rounding can leave the entry slightly beyond 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put all of the remaining turn into yaw
        // Within about 0.8 degrees of straight up or down, yaw and roll turn about the same axis
        // and the usual entries are close to zero.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat quat_look_rotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return quat_identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in; kRight is
    // used when forward is itself nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float angle_between(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos within its
    // domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
    float angle = angle_between(from, to);
    if (angle < 1e-4f) return to;
    // The share of the arc to cover: 90 degrees apart with a limit of 30 gives t = 1/3.
    float t = std::min(1.0f, max_degrees / angle);
    return glm::slerp(from, to, t);
}

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= max_delta || dist < 1e-9f) return target;
    return current + d / dist * max_delta;
}

float delta_angle(float current, float target) {
    // From 350 to 10 the difference is -340, which becomes +20 below.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for large time steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float max_change = max_speed * smooth_time;
    const float change = std::clamp(current - target, -max_change, max_change);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // Never overshoot: stop on the target when the step would carry past it.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time,
                        float max_speed, float dt) {
    // The target is re-expressed near current: 350 towards 10 aims at 370, so the result can leave
    // 0..360.
    return smooth_damp(current, current + delta_angle(current, target), velocity, smooth_time,
                       max_speed, dt);
}

float inverse_lerp(float a, float b, float v) {
    // An empty range would divide by zero.
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

}  // namespace engine
