/*
 * Samples cubic curves into lists of points that include both ends, treating a sample count below
 * 1 as 1.
 */
#include "game/content/models/curves.h"

#include <algorithm>

namespace game::models {

using engine::Vec3;

std::vector<Vec3> bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, int samples) {
    samples = std::max(samples, 1);
    std::vector<Vec3> out;
    out.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i) {
        // Halfway, at t = 0.5, the four points weigh 1/8, 3/8, 3/8 and 1/8.
        float t = float(i) / float(samples), s = 1 - t;
        out.push_back(s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3);
    }
    return out;
}

std::vector<Vec3> through(const std::vector<Vec3>& joints, int samples_per_span) {
    if (joints.size() < 2) return joints;
    samples_per_span = std::max(samples_per_span, 1);
    std::vector<Vec3> out{joints.front()};
    const int last = int(joints.size()) - 1;
    for (int i = 0; i < last; ++i) {
        // The first and last spans lack an outer neighbour, so the end joint is used twice.
        Vec3 p0 = joints[std::max(i - 1, 0)], p1 = joints[i], p2 = joints[i + 1],
             p3 = joints[std::min(i + 2, last)];
        // Starts at 1 because the span's first point is already in the list: 3 joints at 4 steps
        // give 1 + 2 * 4 = 9 points.
        for (int k = 1; k <= samples_per_span; ++k) {
            float t = float(k) / float(samples_per_span), t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t +
                                  (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
        }
    }
    return out;
}

}  // namespace game::models
