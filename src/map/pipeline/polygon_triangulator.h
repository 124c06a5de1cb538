// Polygon triangulation by ear clipping with holes, in the manner of the earcut algorithm:
// holes are bridged into the outer ring, ears are clipped (on large rings each corner is
// tested again only when something near it changed, against the reflex corners of an index, so
// the same ears are found in the same order in about n log n), and when no ear is left the ring
// is cleaned of repeats, local self-crossings are cured and, last, the ring is split along a
// valid diagonal. Degenerate input (repeated points, collinear runs, zero-area rings, touching
// holes) yields fewer triangles, never a failure; a ring crossing itself so often that the
// splitting grows out of bounds loses the rest of its triangles.
// Pure; worker threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace map {

// `points` holds the outer ring, then each hole; `hole_starts` gives the index where each hole
// begins. Rings are open (the first point is not repeated) and may wind either way. The result
// is three indices into `points` per triangle, counter-clockwise with y up.
std::vector<std::uint32_t> triangulate_polygon(std::span<const glm::dvec2> points,
                                               std::span<const std::uint32_t> hole_starts = {});

// The same, appending to `out` (cleared first) and reusing this thread's working memory; the
// mesh builder triangulates thousands of small roofs per tile this way.
void triangulate_polygon_into(std::span<const glm::dvec2> points,
                              std::span<const std::uint32_t> hole_starts,
                              std::vector<std::uint32_t>& out);

}  // namespace map
