#include "map/pipeline/polygon_triangulator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "map/pipeline/corner_index.h"
#include "map/pipeline/cyclic_bit_set.h"

namespace map {
namespace {

constexpr int kNone = -1;
constexpr std::size_t kIndexThreshold = 80;  // smaller rings are searched directly
// Self-crossing rings may need many splits, each searching the whole ring for a diagonal. Past
// this much work (ring steps and index visits) a polygon's remainder is left out, so a hostile
// ring costs a fraction of a second instead of minutes; sound rings stay far below it.
// Each hole's bridge makes the ring longer for every later one, so sound polygons with many
// holes need work that grows with points times holes.
constexpr std::size_t kWorkAllowance = std::size_t{1} << 16;
constexpr std::size_t kWorkPerPoint = 512;
constexpr std::size_t kWorkPerPointAndHole = 4;

struct Node {
    std::uint32_t i;  // index of the vertex in the input
    double x;
    double y;
    int prev = kNone;
    int next = kNone;
    bool steiner = false;  // a hole of one point: never filtered away
    // The ear search of large rings (clip_large_ring):
    bool reflex = false;      // turns clockwise or not at all, so may block an ear
    int blocker = kNone;      // a reflex corner inside its ear, while that still holds
    int blocked = kNone;      // its latest entry as a blocker in Triangulator::blocked_
    std::uint32_t place = 0;  // its place round the ring when the search began
};

// A corner that was found blocked by `blocker` (kept so the blocker's turning convex
// sends it back to be looked at).
struct Blocked {
    int corner;
    int next;  // the blocker's next entry, or kNone
};

// (b - a) x (c - a): positive when a, b, c turn counter-clockwise (y up).
double cross(const Node& a, const Node& b, const Node& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}
bool same_place(const Node& a, const Node& b) {
    return a.x == b.x && a.y == b.y;
}
int sign(double v) {
    return (v > 0) - (v < 0);
}

// Inside or on the edge of triangle a, b, c, whichever way it winds. The signs are combined
// without branches: which way they fall is as good as random, and mispredictions cost more.
inline bool in_triangle(double ax, double ay, double bx, double by, double cx, double cy, double px,
                        double py) {
    const double d1 = cross(ax, ay, bx, by, px, py);
    const double d2 = cross(bx, by, cx, cy, px, py);
    const double d3 = cross(cx, cy, ax, ay, px, py);
    return ((d1 >= 0) & (d2 >= 0) & (d3 >= 0)) | ((d1 <= 0) & (d2 <= 0) & (d3 <= 0));
}

bool on_segment(const Node& p, const Node& q, const Node& r) {  // q on p-r, given collinear
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
}

bool segments_meet(const Node& p1, const Node& q1, const Node& p2, const Node& q2) {
    const int o1 = sign(cross(p1, q1, p2));
    const int o2 = sign(cross(p1, q1, q2));
    const int o3 = sign(cross(p2, q2, p1));
    const int o4 = sign(cross(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && on_segment(p1, p2, q1)) || (o2 == 0 && on_segment(p1, q2, q1)) ||
           (o3 == 0 && on_segment(p2, p1, q2)) || (o4 == 0 && on_segment(p2, q1, q2));
}

class Triangulator {
  public:
    Triangulator(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& out,
                 std::vector<Node>& nodes)
        : points_(points), out_(out), nodes_(nodes) {
        nodes_.clear();
        nodes_.reserve(points.size() * 3 / 2 + 8);
    }

    void run(std::span<const std::uint32_t> hole_starts) {
        budget_ = kWorkAllowance +
                  points_.size() * (kWorkPerPoint + kWorkPerPointAndHole * hole_starts.size());
        const auto outer_end = hole_starts.empty() ? points_.size() : hole_starts[0];
        int outer = ring(0, outer_end, true);
        if (outer == kNone || n(outer).next == n(outer).prev) return;
        if (!hole_starts.empty()) outer = eliminate_holes(hole_starts, outer);
        if (points_.size() > kIndexThreshold) {
            double min_x = std::numeric_limits<double>::max(), min_y = min_x;
            double max_x = std::numeric_limits<double>::lowest(), max_y = max_x;
            for (const auto& p : points_) {
                min_x = std::min(min_x, p.x);
                min_y = std::min(min_y, p.y);
                max_x = std::max(max_x, p.x);
                max_y = std::max(max_y, p.y);
            }
            indexed_ = std::max(max_x - min_x, max_y - min_y) > 0;
        }
        clip_ears(outer, 0);
    }

  private:
    Node& n(int k) { return nodes_[static_cast<std::size_t>(k)]; }

    int insert(std::uint32_t i, int last) {
        nodes_.push_back(Node{i, points_[i].x, points_[i].y});
        const int k = static_cast<int>(nodes_.size() - 1);
        if (last == kNone) {
            n(k).prev = n(k).next = k;
        } else {
            n(k).next = n(last).next;
            n(k).prev = last;
            n(n(last).next).prev = k;
            n(last).next = k;
        }
        return k;
    }

    void unlink(int k) {
        Node& p = n(k);
        n(p.next).prev = p.prev;
        n(p.prev).next = p.next;
    }

    // Links points [begin, end) into a circular list wound counter-clockwise (or clockwise).
    int ring(std::size_t begin, std::size_t end, bool counter_clockwise) {
        if (end <= begin) return kNone;
        double area = 0;
        for (std::size_t i = begin, j = end - 1; i < end; j = i++) {
            area += points_[j].x * points_[i].y - points_[i].x * points_[j].y;
        }
        int last = kNone;
        if (counter_clockwise == (area > 0)) {
            for (std::size_t i = begin; i < end; ++i) last = insert(std::uint32_t(i), last);
        } else {
            for (std::size_t i = end; i-- > begin;) last = insert(std::uint32_t(i), last);
        }
        if (last != kNone && same_place(n(last), n(n(last).next))) {
            const int next = n(last).next;
            unlink(last);
            last = next;
        }
        return last;
    }

    // Removes repeated and collinear points between start and end.
    int filter(int start, int end = kNone) {
        if (start == kNone) return start;
        if (end == kNone) end = start;
        int p = start;
        bool again;
        do {
            ++work_;
            again = false;
            if (!n(p).steiner &&
                (same_place(n(p), n(n(p).next)) || cross(n(n(p).prev), n(p), n(n(p).next)) == 0)) {
                unlink(p);
                p = end = n(p).prev;
                if (p == n(p).next) break;
                again = true;
            } else {
                p = n(p).next;
            }
        } while (again || p != end);
        return end;
    }

    void emit(int a, int b, int c) {
        if (cross(n(a), n(b), n(c)) < 0) std::swap(b, c);  // cured crossings may turn clockwise
        out_.push_back(n(a).i);
        out_.push_back(n(b).i);
        out_.push_back(n(c).i);
    }

    bool out_of_work() const { return work_ + reflex_.visits() > budget_; }

    void clip_ears(int ear, int pass) {
        if (ear == kNone || out_of_work()) return;
        if (indexed_ && longer_than(ear, kIndexThreshold)) {
            ear = clip_large_ring(ear);
            if (ear != kNone) next_pass(ear, pass);
            return;
        }
        int stop = ear;
        while (n(ear).prev != n(ear).next) {
            const int prev = n(ear).prev;
            const int next = n(ear).next;
            if (is_ear(ear)) {
                emit(prev, ear, next);
                unlink(ear);
                // Skipping the next vertex keeps the fan from producing slivers.
                ear = stop = n(next).next;
                continue;
            }
            ear = next;
            if (ear == stop) {
                next_pass(ear, pass);
                return;
            }
        }
    }

    bool longer_than(int start, std::size_t count) {
        int p = start;
        for (std::size_t k = 0; k <= count; ++k, p = n(p).next) {
            if (k > 0 && p == start) return false;
        }
        return true;
    }

    // A whole round of the ring found no ear: clean it up and go on.
    void next_pass(int ear, int pass) {
        if (pass == 0) {
            clip_ears(filter(ear), 1);
        } else if (pass == 1) {
            clip_ears(cure_local_intersections(filter(ear)), 2);
        } else {
            split(ear);
        }
    }

    // The round of clip_ears above on a large ring, cutting the same ears in the same order
    // but without testing every corner on every round. Going round, a corner is an ear unless
    // it is reflex itself or a reflex corner lies in its triangle; a corner found blocked stays
    // blocked until one of its neighbours is cut away or its blocker turns convex, so only the
    // corners marked in `unsure_` are tested, each against the reflex corners near it in
    // `reflex_`. Returns where the round ended without an ear, or kNone when the ring is used up.
    int clip_large_ring(int ear) {
        std::vector<CornerIndex::Corner> corners;
        at_place_.clear();
        std::uint32_t count = 0;
        int p = ear;
        do {
            Node& q = n(p);
            q.place = count++;
            at_place_.push_back(p);
            q.reflex = cross(n(q.prev), q, n(q.next)) <= 0;
            q.blocker = kNone;
            q.blocked = kNone;
            if (q.reflex) corners.push_back({q.x, q.y, int(q.place)});
            p = q.next;
        } while (p != ear);
        work_ += count + 16 * corners.size();  // about what building the index costs
        reflex_.build(std::move(corners), count);
        unsure_.reset(count);
        blocked_.clear();
        p = ear;
        do {
            if (!n(p).reflex) unsure_.set(n(p).place);
            p = n(p).next;
        } while (p != ear);

        int stop = ear;
        std::size_t ahead = 0;  // how far round from stop the search has come
        while (n(ear).prev != n(ear).next) {
            if (out_of_work()) return kNone;
            const std::size_t from = (n(stop).place + ahead) % count;
            const long found = unsure_.next(from, count - ahead);
            if (found < 0) return stop;
            const int corner = at_place_[static_cast<std::size_t>(found)];
            ahead = (std::size_t(found) + count - n(stop).place) % count;
            unsure_.clear(std::size_t(found));
            const int blocker = find_blocker(corner);
            if (blocker != kNone) {
                n(corner).blocker = blocker;
                blocked_.push_back({corner, n(blocker).blocked});
                n(blocker).blocked = int(blocked_.size() - 1);
                ++ahead;
                continue;
            }
            const int prev = n(corner).prev;
            const int next = n(corner).next;
            emit(prev, corner, next);
            unlink(corner);
            neighbour_changed(prev);
            neighbour_changed(next);
            ear = stop = n(next).next;
            ahead = 0;
        }
        return kNone;
    }

    // A reflex corner inside the triangle of convex corner `ear`, or kNone: the search of
    // is_ear, made in the index.
    int find_blocker(int ear) {
        const Node& a = n(n(ear).prev);
        const Node& b = n(ear);
        const Node& c = n(n(ear).next);
        const int found = reflex_.find(a.x, a.y, b.x, b.y, c.x, c.y, [&](int place) {
            const int p = at_place_[std::size_t(place)];
            if (p == b.prev || p == ear || p == b.next) return false;
            const Node& q = n(p);
            return !same_place(q, a) && !same_place(q, c) &&
                   in_triangle(a.x, a.y, b.x, b.y, c.x, c.y, q.x, q.y);
        });
        return found < 0 ? kNone : at_place_[std::size_t(found)];
    }

    // The ear next to corner k was cut: its own triangle changed, and if it turned convex the
    // corners it blocked have to be looked at again.
    void neighbour_changed(int k) {
        Node& q = n(k);
        const bool reflex = cross(n(q.prev), q, n(q.next)) <= 0;
        q.blocker = kNone;
        if (reflex) {
            unsure_.clear(q.place);
        } else {
            unsure_.set(q.place);
        }
        if (reflex == q.reflex) return;
        q.reflex = reflex;
        if (reflex) {
            reflex_.enable({q.x, q.y, int(q.place)});
            return;
        }
        reflex_.disable(int(q.place));
        for (int e = q.blocked; e != kNone; e = blocked_[std::size_t(e)].next) {
            Node& c = n(blocked_[std::size_t(e)].corner);
            if (c.blocker == k) {
                c.blocker = kNone;
                unsure_.set(c.place);
            }
        }
        n(k).blocked = kNone;
    }

    bool is_ear(int ear) {
        const Node& a = n(n(ear).prev);
        const Node& b = n(ear);
        const Node& c = n(n(ear).next);
        if (cross(a, b, c) <= 0) return false;  // reflex or flat
        for (int p = c.next; p != b.prev; p = n(p).next) {
            ++work_;
            const Node& q = n(p);
            if (!same_place(q, a) && !same_place(q, c) &&
                in_triangle(a.x, a.y, b.x, b.y, c.x, c.y, q.x, q.y) &&
                cross(n(q.prev), q, n(q.next)) <= 0) {
                return false;
            }
        }
        return true;
    }

    // Two neighbouring edges that cross: cut the triangle they make off and go on.
    int cure_local_intersections(int start) {
        if (start == kNone) return start;
        int p = start;
        do {
            ++work_;
            const int a = n(p).prev;
            const int b = n(n(p).next).next;
            if (!same_place(n(a), n(b)) && segments_meet(n(a), n(p), n(n(p).next), n(b)) &&
                locally_inside(a, b) && locally_inside(b, a)) {
                emit(a, p, b);
                unlink(n(p).next);
                unlink(p);
                p = start = b;
            }
            p = n(p).next;
        } while (p != start);
        return filter(p);
    }

    void split(int start) {
        int a = start;
        do {
            for (int b = n(n(a).next).next; b != n(a).prev; b = n(b).next) {
                if (out_of_work()) return;
                if (n(a).i != n(b).i && valid_diagonal(a, b)) {
                    int c = split_polygon(a, b);
                    a = filter(a, n(a).next);
                    c = filter(c, n(c).next);
                    clip_ears(a, 0);
                    clip_ears(c, 0);
                    return;
                }
            }
            a = n(a).next;
        } while (a != start);
    }

    int eliminate_holes(std::span<const std::uint32_t> starts, int outer) {
        std::vector<int> leftmost;
        for (std::size_t h = 0; h < starts.size(); ++h) {
            const std::size_t begin = starts[h];
            const std::size_t end = h + 1 < starts.size() ? starts[h + 1] : points_.size();
            const int list = ring(begin, end, false);
            if (list == kNone) continue;
            if (list == n(list).next) n(list).steiner = true;
            leftmost.push_back(leftmost_of(list));
        }
        std::sort(leftmost.begin(), leftmost.end(), [this](int a, int b) {
            return n(a).x != n(b).x ? n(a).x < n(b).x : n(a).y < n(b).y;
        });
        for (int hole : leftmost) outer = eliminate_hole(hole, outer);
        return outer;
    }

    int leftmost_of(int start) {
        int p = start, best = start;
        do {
            if (n(p).x < n(best).x || (n(p).x == n(best).x && n(p).y < n(best).y)) best = p;
            p = n(p).next;
        } while (p != start);
        return best;
    }

    int eliminate_hole(int hole, int outer) {
        const int bridge = find_bridge(hole, outer);
        if (bridge == kNone) return outer;  // a hole outside the ring: left out
        const int back = split_polygon(bridge, hole);
        filter(back, n(back).next);
        return filter(bridge, n(bridge).next);
    }

    // The outer vertex to join the hole's leftmost point h to: cast a ray from h to the left,
    // take the nearest edge it meets, then the best visible vertex near that crossing.
    int find_bridge(int hole, int outer) {
        const Node& h = n(hole);
        const double hx = h.x, hy = h.y;
        double qx = -std::numeric_limits<double>::infinity();
        int m = kNone;
        int p = outer;
        do {
            const Node& a = n(p);
            const Node& b = n(a.next);
            if (hy <= std::max(a.y, b.y) && hy >= std::min(a.y, b.y) && a.y != b.y) {
                const double x = a.x + (hy - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x <= hx && x > qx) {
                    qx = x;
                    m = a.x < b.x ? p : a.next;
                    if (x == hx) return m;  // the hole touches the ring here
                }
            }
            p = a.next;
        } while (p != outer);
        if (m == kNone) return kNone;

        const int stop = m;
        const double mx = n(m).x, my = n(m).y;
        double best_tan = std::numeric_limits<double>::infinity();
        p = m;
        do {
            const Node& c = n(p);
            if (hx >= c.x && c.x >= mx && hx != c.x &&
                in_triangle(hx, hy, qx, hy, mx, my, c.x, c.y)) {
                const double tan = std::abs(hy - c.y) / (hx - c.x);
                if (locally_inside(p, hole) &&
                    (tan < best_tan || (tan == best_tan && c.x > n(m).x))) {
                    m = p;
                    best_tan = tan;
                }
            }
            p = c.next;
        } while (p != stop);
        return m;
    }

    // Whether the diagonal from a towards b starts inside the polygon at a.
    bool locally_inside(int ai, int bi) {
        const Node& a = n(ai);
        const Node& b = n(bi);
        const Node& prev = n(a.prev);
        const Node& next = n(a.next);
        const bool left_of_out = cross(a, next, b) >= 0;  // b left of a -> next
        const bool left_of_in = cross(prev, a, b) >= 0;   // b left of prev -> a
        return cross(prev, a, next) >= 0 ? left_of_out && left_of_in : left_of_out || left_of_in;
    }

    bool middle_inside(int ai, int bi) {
        const double px = (n(ai).x + n(bi).x) / 2, py = (n(ai).y + n(bi).y) / 2;
        bool inside = false;
        int p = ai;
        do {
            work_ += 4;
            const Node& a = n(p);
            const Node& b = n(a.next);
            if (((a.y > py) != (b.y > py)) && b.y != a.y &&
                (px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)) {
                inside = !inside;
            }
            p = a.next;
        } while (p != ai);
        return inside;
    }

    bool crosses_ring(int ai, int bi) {
        int p = ai;
        do {
            work_ += 8;  // a segment test costs several index visits
            const int q = n(p).next;
            if (n(p).i != n(ai).i && n(q).i != n(ai).i && n(p).i != n(bi).i && n(q).i != n(bi).i &&
                segments_meet(n(p), n(q), n(ai), n(bi))) {
                return true;
            }
            p = q;
        } while (p != ai);
        return false;
    }

    bool valid_diagonal(int a, int b) {
        if (n(n(a).next).i == n(b).i || n(n(a).prev).i == n(b).i || crosses_ring(a, b)) {
            return false;
        }
        if (locally_inside(a, b) && locally_inside(b, a) && middle_inside(a, b) &&
            (cross(n(n(a).prev), n(a), n(n(b).prev)) != 0 ||
             cross(n(a), n(n(b).prev), n(b)) != 0)) {
            return true;
        }
        // Two copies of one point (a bridge) joined across a zero-length diagonal.
        return same_place(n(a), n(b)) && cross(n(n(a).prev), n(a), n(n(a).next)) < 0 &&
               cross(n(n(b).prev), n(b), n(n(b).next)) < 0;
    }

    // Joins a and b by a diagonal; a keeps one half, the returned copy of b the other.
    int split_polygon(int a, int b) {
        nodes_.push_back(Node{n(a).i, n(a).x, n(a).y});
        const int a2 = static_cast<int>(nodes_.size() - 1);
        nodes_.push_back(Node{n(b).i, n(b).x, n(b).y});
        const int b2 = static_cast<int>(nodes_.size() - 1);
        const int an = n(a).next;
        const int bp = n(b).prev;
        n(a).next = b;
        n(b).prev = a;
        n(a2).next = an;
        n(an).prev = a2;
        n(b2).next = a2;
        n(a2).prev = b2;
        n(bp).next = b2;
        n(b2).prev = bp;
        return b2;
    }

    std::span<const glm::dvec2> points_;
    std::vector<std::uint32_t>& out_;
    std::vector<Node>& nodes_;
    std::size_t work_ = 0;
    std::size_t budget_ = 0;
    bool indexed_ = false;  // large enough for clip_large_ring
    CornerIndex reflex_;
    CyclicBitSet unsure_;
    std::vector<int> at_place_;
    std::vector<Blocked> blocked_;
};

// Most roofs are small convex rings: a fan from the first corner covers them exactly, without
// building the ring list. Straight-through corners (common in building outlines) and repeated
// points are fine; a corner that folds back, a turn the other way, or a ring that winds round
// more than once (its x runs back and forth more than twice) is not, and returns false.
bool fan_if_convex(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& out) {
    const std::size_t n = points.size();
    int turn = 0;
    int x_reversals = 0;
    double last_dx = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[i + 1 < n ? i + 1 : i + 1 - n];
        const glm::dvec2& c = points[i + 2 < n ? i + 2 : i + 2 - n];
        const glm::dvec2 ab = b - a;
        const glm::dvec2 bc = c - b;
        const double z = ab.x * bc.y - ab.y * bc.x;
        if (z == 0) {
            if (ab.x * bc.x + ab.y * bc.y < 0) return false;  // folds back on itself
        } else {
            const int s = z > 0 ? 1 : -1;
            if (turn != 0 && s != turn) return false;
            turn = s;
        }
        if (ab.x != 0) {
            if (last_dx != 0 && (ab.x > 0) != (last_dx > 0)) ++x_reversals;
            last_dx = ab.x;
        }
    }
    if (turn == 0 || x_reversals > 2) return false;
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        out.push_back(0);
        out.push_back(turn > 0 ? i : i + 1);
        out.push_back(turn > 0 ? i + 1 : i);
    }
    return true;
}

// The ear clipping of Triangulator's first pass for a ring without holes of up to
// kSmallRing points, on a compact array list instead of the general node list: the same ears
// in the same order, so the same triangles. Most building outlines are small rings with a few
// inward corners, and this is where their roofs are triangulated. An ear test looks only at
// the corners that could block it (those that do not turn counter-clockwise), kept as a bit
// set. Returns false, with `out` partly written, when the first pass would find no ear and the
// general triangulator's later passes are needed.
constexpr std::size_t kSmallRing = 64;

bool clip_small_ring(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& out) {
    const std::size_t count = points.size();
    if (count < 3 || count > kSmallRing) return false;
    double area = 0;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    // Slot k of the list holds input point at[k], wound counter-clockwise.
    std::array<std::uint32_t, kSmallRing> at;
    std::array<glm::dvec2, kSmallRing> p;
    std::array<std::uint8_t, kSmallRing> prev, next;
    for (std::size_t k = 0; k < count; ++k) {
        at[k] = static_cast<std::uint32_t>(area > 0 ? k : count - 1 - k);
        p[k] = points[at[k]];
    }
    std::size_t m = count;
    int ear = static_cast<int>(m - 1);
    if (p[m - 1] == p[0]) {  // a closing point repeated
        --m;
        ear = 0;
    }
    if (m < 3) return true;  // as the general triangulator: nothing to cut
    for (std::size_t k = 0; k < m; ++k) {
        prev[k] = static_cast<std::uint8_t>(k == 0 ? m - 1 : k - 1);
        next[k] = static_cast<std::uint8_t>(k + 1 == m ? 0 : k + 1);
    }
    auto turn = [&](int a, int b, int c) {
        return cross(p[a].x, p[a].y, p[b].x, p[b].y, p[c].x, p[c].y);
    };
    // Corners of the list that turn clockwise or not at all: the only ones that block an ear.
    std::uint64_t blocking = 0;
    auto mark = [&](int k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        blocking = turn(prev[k], k, next[k]) <= 0 ? blocking | bit : blocking & ~bit;
    };
    for (std::size_t k = 0; k < m; ++k) mark(static_cast<int>(k));

    auto is_ear = [&](int b) {
        if (blocking & (std::uint64_t{1} << b)) return false;  // its own corner turns clockwise
        const int a = prev[b];
        const int c = next[b];
        std::uint64_t others = blocking & ~((std::uint64_t{1} << a) | (std::uint64_t{1} << b) |
                                            (std::uint64_t{1} << c));
        for (; others != 0; others &= others - 1) {
            const int q = std::countr_zero(others);
            if ((p[q] != p[a]) & (p[q] != p[c]) &
                in_triangle(p[a].x, p[a].y, p[b].x, p[b].y, p[c].x, p[c].y, p[q].x, p[q].y)) {
                return false;
            }
        }
        return true;
    };
    int stop = ear;
    while (prev[ear] != next[ear]) {
        const int a = prev[ear];
        const int c = next[ear];
        if (is_ear(ear)) {
            out.push_back(at[a]);
            out.push_back(at[ear]);
            out.push_back(at[c]);
            next[a] = static_cast<std::uint8_t>(c);
            prev[c] = static_cast<std::uint8_t>(a);
            blocking &= ~(std::uint64_t{1} << ear);
            mark(a);
            mark(c);
            // Skipping the next vertex keeps the fan from producing slivers.
            ear = stop = next[c];
            continue;
        }
        ear = c;
        if (ear == stop) return false;
    }
    return true;
}

}  // namespace

void triangulate_polygon_into(std::span<const glm::dvec2> points,
                              std::span<const std::uint32_t> hole_starts,
                              std::vector<std::uint32_t>& out) {
    out.clear();
    if (points.size() < 3) return;
    constexpr std::size_t kLargestFan = 16;
    if (hole_starts.empty()) {
        if (points.size() <= kLargestFan && fan_if_convex(points, out)) return;
        if (points.size() <= kSmallRing && clip_small_ring(points, out)) return;
        out.clear();
    }
    thread_local std::vector<Node> nodes;
    Triangulator(points, out, nodes).run(hole_starts);
}

std::vector<std::uint32_t> triangulate_polygon(std::span<const glm::dvec2> points,
                                               std::span<const std::uint32_t> hole_starts) {
    std::vector<std::uint32_t> out;
    triangulate_polygon_into(points, hole_starts, out);
    return out;
}

}  // namespace map
