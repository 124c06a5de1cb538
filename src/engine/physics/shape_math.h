// Closest-point helpers shared by the ray and overlap tests. Any thread.
#pragma once

#include "engine/physics/shape.h"

namespace engine {

// The point of segment [a, b] nearest to p.
Vec3 closest_on_segment(Vec3 p, Vec3 a, Vec3 b);

// The point of the box (its surface or inside) nearest to p.
Vec3 closest_on_box(Vec3 p, const BoxShape& box);

struct SegmentPoints {
    Vec3 on_first;
    Vec3 on_second;
};
// The nearest pair of points of segments [p0, p1] and [q0, q1].
SegmentPoints closest_between_segments(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1);

// The nearest pair of points of segment [a, b] (first) and the box (second).
SegmentPoints closest_between_segment_and_box(Vec3 a, Vec3 b, const BoxShape& box);

}  // namespace engine
