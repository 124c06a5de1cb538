// The modelling kit's parts: tubes swept along a path (necks, tails, limbs, horns), ellipsoids
// (bodies, heads, feet), thin membranes (plates, sails, frills, crests, wings) and a flat ring on
// the ground. Each part comes back as its own Mesh with outward normals and no colours, in the
// units it was given; the figure builders paint them and merge them into one mesh per group.
// Pure functions, usable on any thread.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"

namespace game::models {

// One cross-section of a tube: an ellipse around `center`, `side_radius` across the path and
// `up_radius` along the path's up direction. Both 0 makes a point (a tip).
struct TubeRing {
    engine::Vec3 center{0, 0, 0};
    float side_radius = 0;
    float up_radius = 0;
};

// Rings along `path` with a radius running from `from_radius` to `to_radius` (`up_stretch`
// times as tall as wide). The radius follows the path's length, not the spacing of its points.
std::vector<TubeRing> tapered(const std::vector<engine::Vec3>& path, float from_radius,
                              float to_radius, float up_stretch = 1);

// A closed tube through the rings, `segments` corners around (at least 3), capped at the ends
// unless an end is a point. The up direction follows the path without twisting, starting from
// the world's up (or forward, for a path that starts vertically).
engine::Mesh tube(const std::vector<TubeRing>& rings, int segments);

// A round tube bent smoothly through the joints (shoulder or hip, elbow or knee, wrist or
// ankle...), thinning from `top_radius` to `bottom_radius`: legs and arms.
engine::Mesh limb(const std::vector<engine::Vec3>& joints, float top_radius, float bottom_radius,
                  int segments = 8);

// A cone from a round base to a sharp tip: horns, spikes, claws.
engine::Mesh spike(engine::Vec3 base, engine::Vec3 tip, float base_radius, int segments = 6);

// An ellipsoid with its long axis on the local z, turned by `orientation`. `taper` (-1..1)
// widens the +z half and narrows the other (positive) or the reverse, for egg-shaped bodies.
engine::Mesh ellipsoid(engine::Vec3 center, engine::Vec3 radii,
                       engine::Quat orientation = engine::Quat(1, 0, 0, 0), int segments = 14,
                       int rings = 8, float taper = 0);

// A thin sheet between two lines of equal length (two points at least), `thickness` thick
// along `facing`, visible from both sides.
engine::Mesh membrane(const std::vector<engine::Vec3>& lower,
                      const std::vector<engine::Vec3>& upper, engine::Vec3 facing, float thickness);

// A flat ring lying on the ground at `height`, facing up, centred on the local origin.
engine::Mesh ground_ring(float inner_radius, float outer_radius, int segments, float height);

}  // namespace game::models
