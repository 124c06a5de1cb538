/*
 * Makes a deeper tile out of an ancestor by enlarging its coordinates until the wanted child fills
 * the square from 0 to the extent, then cutting each feature to that square. Cutting is done in
 * doubles and rounded to tile units at the end, and what rounding collapses is dropped. Output
 * features refer to ranges of the layer's shared parts, points and tags arrays, which only grow by
 * appending; a feature must therefore be written completely before the next begins.
 */
#include "map/tile_clipper.h"

#include <cassert>
#include <cmath>
#include <span>
#include <vector>

namespace map {
namespace {

struct DPoint {
    double x;
    double y;
};

using Ring = std::vector<DPoint>;

// One side of the clip square: keeps the points where `coordinate * sign <= limit * sign`.
struct Edge {
    bool vertical;  // compares x (true) or y (false)
    double limit;
    bool keep_below;

    bool inside(DPoint p) const {
        const double v = vertical ? p.x : p.y;
        return keep_below ? v <= limit : v >= limit;
    }
    // Called only for points on opposite sides of the edge, so the divisor is not zero. The
    // coordinate on the edge is set to `limit` itself, because a computed one could miss it by a
    // rounding error. From x = 4000 to 4192 with limit 4096, t is 0.5.
    DPoint cross(DPoint a, DPoint b) const {
        const double t = vertical ? (limit - a.x) / (b.x - a.x) : (limit - a.y) / (b.y - a.y);
        return vertical ? DPoint{limit, a.y + t * (b.y - a.y)}
                        : DPoint{a.x + t * (b.x - a.x), limit};
    }
};

// Sutherland-Hodgman: each side cuts what the previous one left. A concave ring that falls into
// several pieces stays one ring, its pieces joined along the border.
Ring clip_ring(Ring ring, double extent) {
    const Edge edges[] = {
        {true, 0.0, false}, {true, extent, true}, {false, 0.0, false}, {false, extent, true}};
    for (const Edge& e : edges) {
        if (ring.empty()) break;
        Ring out;
        out.reserve(ring.size() + 4);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const DPoint cur = ring[i];
            // The ring closes implicitly, so the first point's predecessor is the last. Adding the
            // size first keeps the unsigned index from wrapping at i = 0.
            const DPoint prev = ring[(i + ring.size() - 1) % ring.size()];
            const bool cur_in = e.inside(cur);
            // The crossing goes in before the current point, which keeps the ring's order and with
            // it the winding that tells exteriors from holes.
            if (cur_in != e.inside(prev)) out.push_back(e.cross(prev, cur));
            if (cur_in) out.push_back(cur);
        }
        ring = std::move(out);
    }
    return ring;
}

// Liang-Barsky: the part of segment a-b inside the square, if any.
bool clip_segment(DPoint& a, DPoint& b, double extent) {
    // The kept part runs from t0 to t1 along a-b. With x from -1024 to 3072 and extent 4096, the
    // left side gives t = 0.25 and raises t0; the right side gives 1.25 and leaves t1 at 1, so a
    // moves to x = 0 and b stays.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x, extent - a.x, a.y, extent - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // The new start waits in a local because b is still to be computed from the old a.
    const DPoint start{a.x + t0 * dx, a.y + t0 * dy};
    b = {a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

TilePoint rounded(DPoint p) {
    return {static_cast<std::int32_t>(std::lround(p.x)),
            static_cast<std::int32_t>(std::lround(p.y))};
}

// Rounds to tile units and drops the repeats that rounding (or the clipping) produced.
std::vector<TilePoint> to_tile_points(const std::vector<DPoint>& in, bool ring) {
    std::vector<TilePoint> out;
    out.reserve(in.size());
    for (DPoint p : in) {
        const TilePoint t = rounded(p);
        if (out.empty() || !(out.back() == t)) out.push_back(t);
    }
    if (ring) {
        while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    }
    return out;
}

// Twice the signed area, positive for rings clockwise on screen since y points down. The products
// are taken in doubles because they could overflow 32 bits. An empty ring gives 0.
double area2(std::span<const TilePoint> ring) {
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    }
    return sum;
}

class LayerClipper {
  public:
    LayerClipper(const Layer& in, Layer& out, double scale, double qx, double qy)
        : in_(in),
          out_(out),
          scale_(scale),
          ox_(qx * in.extent),
          oy_(qy * in.extent),
          extent_(static_cast<double>(in.extent)) {}

    void clip(const Feature& f) {
        // The copy keeps the id, the type and the tag count; only the ranges are set anew. They
        // start at the current ends of the output arrays, so this must come before anything is
        // appended.
        Feature nf = f;
        nf.parts_first = static_cast<std::uint32_t>(out_.parts.size());
        nf.parts_count = 0;
        nf.tags_first = static_cast<std::uint32_t>(out_.tags.size());
        switch (f.type) {
            case GeomType::Point:
                clip_points(f);
                break;
            case GeomType::LineString:
                clip_lines(f);
                break;
            case GeomType::Polygon:
                clip_polygons(f);
                break;
            case GeomType::Unknown:
                return;  // nothing known to clip
        }
        nf.parts_count = static_cast<std::uint32_t>(out_.parts.size()) - nf.parts_first;
        // Tags are copied only after this test, so a feature that was cut away leaves nothing
        // behind in the output.
        if (nf.parts_count == 0) return;
        out_.tags.insert(out_.tags.end(), in_.tags.begin() + f.tags_first,
                         in_.tags.begin() + f.tags_first + 2 * f.tags_count);
        out_.features.push_back(nf);
    }

  private:
    // One level down in the right half, with extent 4096, the scale is 2 and the offset 4096, so a
    // parent x of 3000 becomes 1904.
    DPoint map_point(TilePoint p) const { return {p.x * scale_ - ox_, p.y * scale_ - oy_}; }

    void emit(const std::vector<TilePoint>& points, bool closed) {
        out_.parts.push_back({static_cast<std::uint32_t>(out_.points.size()),
                              static_cast<std::uint32_t>(points.size()), closed});
        out_.points.insert(out_.points.end(), points.begin(), points.end());
    }

    void clip_points(const Feature& f) {
        std::vector<TilePoint> kept;
        for (const auto& part : in_.parts_of(f)) {
            for (TilePoint p : in_.points_of(part)) {
                const DPoint d = map_point(p);
                // Half-open, so a point on a shared edge belongs to one child only.
                if (d.x >= 0 && d.y >= 0 && d.x < extent_ && d.y < extent_) {
                    kept.push_back(rounded(d));
                }
            }
        }
        if (!kept.empty()) emit(kept, false);
    }

    void clip_lines(const Feature& f) {
        for (const auto& part : in_.parts_of(f)) {
            const auto points = in_.points_of(part);
            std::vector<DPoint> run;
            auto flush = [&] {
                const auto line = to_tile_points(run, false);
                if (line.size() >= 2) emit(line, false);
                run.clear();
            };
            // Starting at the second point means a part with fewer than two points yields no line.
            for (std::size_t i = 1; i < points.size(); ++i) {
                DPoint a = map_point(points[i - 1]);
                DPoint b = map_point(points[i]);
                const DPoint original_b = b;
                if (!clip_segment(a, b, extent_)) {
                    flush();
                    continue;
                }
                // A run is still open only if the last segment ended uncut, so its end is already
                // this segment's start and must not be added twice.
                if (run.empty()) run.push_back(a);
                run.push_back(b);
                // The line leaves the square here: what comes back in is a new line.
                if (b.x != original_b.x || b.y != original_b.y) flush();
            }
            flush();
        }
    }

    void clip_polygons(const Feature& f) {
        // Holes follow their exterior in a vector tile, so this one flag decides for the holes up
        // to the next exterior. Without it, a hole whose exterior was dropped would attach to the
        // polygon before.
        bool exterior_kept = false;
        for (const auto& part : in_.parts_of(f)) {
            Ring ring;
            for (TilePoint p : in_.points_of(part)) ring.push_back(map_point(p));
            // The kind of ring is read from the source, since the clipped one may have no area
            // left to tell.
            const bool exterior = area2(in_.points_of(part)) > 0;
            const auto clipped = to_tile_points(clip_ring(std::move(ring), extent_), true);
            // A ring that only touches the square collapses to a point or a line along the border;
            // it counts as 0 and fails both tests below.
            const double area = clipped.size() >= 3 ? area2(clipped) : 0.0;
            if (exterior) {
                exterior_kept = area > 0;
                if (exterior_kept) emit(clipped, true);
            } else if (exterior_kept && area < 0) {
                emit(clipped, true);
            }
        }
    }

    const Layer& in_;
    Layer& out_;
    double scale_;
    double ox_;
    double oy_;
    double extent_;
};

}  // namespace

VectorTile clip_to_descendant(const VectorTile& parent, const TileId& parent_id,
                              const TileId& child) {
    const int dz = child.z - parent_id.z;
    assert(dz >= 0 && child.ancestor(dz) == parent_id && "child must lie inside parent");
    const double scale = std::ldexp(1.0, dz);
    // The child's column among the parent's descendants at its zoom: parent x 5 and child x 22 two
    // levels down give 22 - 20 = 2, out of 0 to 3.
    const double qx = child.x - parent_id.x * scale;
    const double qy = child.y - parent_id.y * scale;

    VectorTile out;
    for (const Layer& layer : parent.layers) {
        Layer clipped;
        clipped.name = layer.name;
        clipped.version = layer.version;
        clipped.extent = layer.extent;
        // Keys and values are copied whole, even those no longer used, because the tags refer to
        // them by index.
        clipped.keys = layer.keys;
        clipped.values = layer.values;
        LayerClipper clipper(layer, clipped, scale, qx, qy);
        for (const Feature& f : layer.features) clipper.clip(f);
        if (!clipped.features.empty()) out.layers.push_back(std::move(clipped));
    }
    return out;
}

}  // namespace map
