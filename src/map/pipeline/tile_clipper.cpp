/*
 * Cuts a parent vector tile down to the square of one tile below it, scaled up to that tile's own
 * units. Each layer gets a clipper that maps points into the child's coordinates as doubles, clips
 * them there by geometry type and rounds back to whole tile units only at the end. Rings are cut
 * one side of the square at a time, lines one segment at a time, and points are simply tested.
 * Surviving parts are appended to the new layer's shared point, part and tag arrays, which its
 * features refer to by index, so the order of appending matters. Features and layers left with
 * nothing are dropped.
 */
#include "map/pipeline/tile_clipper.h"

#include <algorithm>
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

    // Points exactly on the limit count as inside, so a ring that only touches a side is not cut
    // there.
    bool inside(DPoint p) const {
        const double v = vertical ? p.x : p.y;
        return keep_below ? v <= limit : v >= limit;
    }
    // Where a-b meets the side's line. Needs one end inside and the other outside, which also
    // keeps the divisor from being zero. With limit 4096, a = (4000, 0) and b = (4200, 100), t is
    // 0.48 and the result (4096, 48). The limit itself is stored, not computed, so the new point
    // lies exactly on the side.
    DPoint cross(DPoint a, DPoint b) const {
        const double t = vertical ? (limit - a.x) / (b.x - a.x) : (limit - a.y) / (b.y - a.y);
        return vertical ? DPoint{limit, a.y + t * (b.y - a.y)}
                        : DPoint{a.x + t * (b.x - a.x), limit};
    }
};

// Clips `ring` to the square in place; `spare` is working memory.
void clip_ring(Ring& ring, Ring& spare, double extent) {
    // Left, right, low y, high y; each pass works on the ring the previous one left.
    const Edge edges[] = {
        {true, 0.0, false}, {true, extent, true}, {false, 0.0, false}, {false, extent, true}};
    for (const Edge& e : edges) {
        if (ring.empty()) break;
        Ring& out = spare;
        out.clear();
        out.reserve(ring.size() + 4);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const DPoint cur = ring[i];
            // The point before the first is the last one, which covers the ring's closing edge.
            const DPoint prev = ring[(i + ring.size() - 1) % ring.size()];
            const bool cur_in = e.inside(cur);
            // The crossing goes in before the current point, so the output keeps the ring's order
            // and winding.
            if (cur_in != e.inside(prev)) out.push_back(e.cross(prev, cur));
            if (cur_in) out.push_back(cur);
        }
        // The result becomes the input of the next side, and the old ring's storage becomes the
        // spare.
        std::swap(ring, out);
    }
}

// Liang-Barsky: the part of segment a-b inside the square, if any.
bool clip_segment(DPoint& a, DPoint& b, double extent) {
    // t0 and t1 bound the part still inside, as fractions of a-b. With extent 4096, a = (-100, 50)
    // and b = (300, 50), the left side gives t = -100 / -400 = 0.25, so a moves to (0, 50) while
    // t1 stays 1 and b is kept.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x, extent - a.x, a.y, extent - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, or has no length: it is wholly on one side of
        // it, and dividing would be by zero.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side, so it can only raise t0; a
        // positive one means it leaves, which can only lower t1. Once the two would pass each
        // other nothing is inside.
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Held apart because b's new value is still computed from the old a.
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
void to_tile_points(const std::vector<DPoint>& in, bool ring, std::vector<TilePoint>& out) {
    out.clear();
    out.reserve(in.size());
    for (DPoint p : in) {
        const TilePoint t = rounded(p);
        if (out.empty() || !(out.back() == t)) out.push_back(t);
    }
    // Rings are stored open, so a last point that rounded onto the first is dropped too; a ring
    // shrunk to one spot keeps a single point.
    if (ring) {
        while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    }
}

// Clips the features of one layer into another. It holds references to both layers, so they must
// outlive it, and its offsets are in child units: with scale 2, qx 1 and extent 4096, a parent x
// of 3000 becomes 3000 * 2 - 4096 = 1904.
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
        // The copy carries over everything but the index ranges, which are pointed at the ends of
        // the output arrays before anything is appended.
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
        // Tags are copied only for a feature that kept some part, so a dropped one leaves nothing
        // behind. They come as key and value pairs, hence twice the count.
        if (nf.parts_count == 0) return;
        out_.tags.insert(out_.tags.end(), in_.tags.begin() + f.tags_first,
                         in_.tags.begin() + f.tags_first + 2 * f.tags_count);
        out_.features.push_back(nf);
    }

  private:
    DPoint map_point(TilePoint p) const { return {p.x * scale_ - ox_, p.y * scale_ - oy_}; }

    enum class Place { Outside, Inside, Across };

    // Where a part lies against the square, from its bounds: most parts of a parent tile lie
    // wholly in one of its children, and clipping them would only copy them.
    Place place_of(std::span<const TilePoint> points) const {
        if (points.empty()) return Place::Outside;
        std::int32_t min_x = points[0].x, max_x = min_x, min_y = points[0].y, max_y = min_y;
        for (TilePoint p : points) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
        }
        // The scale is positive, so the smallest and largest corners keep their roles after
        // mapping.
        const DPoint low = map_point({min_x, min_y});
        const DPoint high = map_point({max_x, max_y});
        // Strict comparisons: a part that merely touches the square still goes through the
        // clipping.
        if (high.x < 0 || high.y < 0 || low.x > extent_ || low.y > extent_) return Place::Outside;
        if (low.x >= 0 && low.y >= 0 && high.x <= extent_ && high.y <= extent_) {
            return Place::Inside;
        }
        return Place::Across;
    }

    void emit(std::span<const TilePoint> points, bool closed) {
        // The part records the current end of the points as its start, so it must be added before
        // they are.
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

    // Collects consecutive visible segments into one run and emits it whenever the line leaves the
    // square, so one input line may yield several parts.
    void clip_lines(const Feature& f) {
        for (const auto& part : in_.parts_of(f)) {
            const auto points = in_.points_of(part);
            if (place_of(points) == Place::Outside) continue;
            std::vector<DPoint>& run = ring_;
            run.clear();
            auto flush = [&] {
                to_tile_points(run, false, tile_points_);
                // A run that rounds to a single point is no line and is dropped.
                if (tile_points_.size() >= 2) emit(tile_points_, false);
                run.clear();
            };
            for (std::size_t i = 1; i < points.size(); ++i) {
                DPoint a = map_point(points[i - 1]);
                DPoint b = map_point(points[i]);
                const DPoint original_b = b;
                if (!clip_segment(a, b, extent_)) {
                    flush();
                    continue;
                }
                // Only the first segment of a run adds its start; later ones begin where the
                // previous one ended.
                if (run.empty()) run.push_back(a);
                run.push_back(b);
                // The line leaves the square here: what comes back in is a new line.
                if (b.x != original_b.x || b.y != original_b.y) flush();
            }
            flush();
        }
    }

    // Relies on each exterior ring coming before its holes, told apart by the sign of their area.
    // A hole is kept only if the last exterior was, since otherwise it would attach to an earlier
    // polygon.
    void clip_polygons(const Feature& f) {
        bool exterior_kept = false;
        for (const auto& part : in_.parts_of(f)) {
            const auto points = in_.points_of(part);
            const bool exterior = ring_area2(points) > 0;
            const Place place = place_of(points);
            if (place == Place::Outside) {
                if (exterior) exterior_kept = false;
                continue;
            }
            ring_.clear();
            for (TilePoint p : points) ring_.push_back(map_point(p));
            // A ring wholly inside comes through the clipping unchanged.
            if (place == Place::Across) clip_ring(ring_, spare_, extent_);
            to_tile_points(ring_, true, tile_points_);
            // Measured again after rounding, as a thin sliver can collapse to nothing. An exterior
            // must still be positive and a hole still negative, so the output keeps the winding
            // that tells them apart.
            const double area = tile_points_.size() >= 3 ? ring_area2(tile_points_) : 0.0;
            if (exterior) {
                exterior_kept = area > 0;
                if (exterior_kept) emit(tile_points_, true);
            } else if (exterior_kept && area < 0) {
                emit(tile_points_, true);
            }
        }
    }

    const Layer& in_;
    Layer& out_;
    double scale_;
    double ox_;
    double oy_;
    double extent_;
    // Working memory, reused from part to part.
    Ring ring_;
    Ring spare_;
    std::vector<TilePoint> tile_points_;
};

}  // namespace

VectorTile clip_to_descendant(const VectorTile& parent, const TileId& parent_id,
                              const TileId& child) {
    const int dz = child.z - parent_id.z;
    assert(dz >= 0 && child.ancestor(dz) == parent_id && "child must lie inside parent");
    // Each level doubles the scale. With the parent at x 5 and the child two levels down at x 22,
    // scale is 4 and qx is 22 - 20 = 2, the third column of four.
    const double scale = std::ldexp(1.0, dz);
    const double qx = child.x - parent_id.x * scale;
    const double qy = child.y - parent_id.y * scale;

    VectorTile out;
    for (const Layer& layer : parent.layers) {
        Layer clipped;
        clipped.name = layer.name;
        clipped.version = layer.version;
        clipped.extent = layer.extent;
        // Copied whole, unused entries included, so the tag indices copied with the features stay
        // valid.
        clipped.keys = layer.keys;
        clipped.values = layer.values;
        LayerClipper clipper(layer, clipped, scale, qx, qy);
        for (const Feature& f : layer.features) clipper.clip(f);
        if (!clipped.features.empty()) out.layers.push_back(std::move(clipped));
    }
    return out;
}

}  // namespace map
