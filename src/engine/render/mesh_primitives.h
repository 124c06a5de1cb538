// Simple shapes for object templates and placeholders: boxes, ground planes and spheres, centred
// on the local origin, with normals and one vertex colour, facing outwards. Pure functions,
// usable on any thread.
#pragma once

#include "engine/render/mesh.h"

namespace engine {

Mesh make_box(Vec3 size, Rgba8 color = {});
Mesh make_plane(Vec2 size, Rgba8 color = {});  // in the x-z plane, facing up
// `segments` around the vertical axis (at least 3), `rings` from pole to pole (at least 2).
Mesh make_sphere(float radius, int segments = 16, int rings = 8, Rgba8 color = {});

}  // namespace engine
