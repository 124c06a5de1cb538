// Curves the modelling parts are swept along: cubic Bézier arcs and smooth paths through a list
// of joints. Pure functions, usable on any thread.
#pragma once

#include <vector>

#include "engine/math.h"

namespace game::models {

// `samples` + 1 points from p0 to p3 (samples at least 1).
std::vector<engine::Vec3> bezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                 int samples);

// A Catmull-Rom path through every joint, `samples_per_span` steps between two joints; it starts
// at the first joint and ends at the last.
std::vector<engine::Vec3> through(const std::vector<engine::Vec3>& joints, int samples_per_span);

}  // namespace game::models
