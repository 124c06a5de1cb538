// Ear clipping: the triangles must cover the polygon exactly, wind one way and survive junk.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/pipeline/polygon_triangulator.h"

namespace map {
namespace {

struct Shape {
    const char* name;
    std::vector<glm::dvec2> points;
    std::vector<std::uint32_t> holes;
    double area;  // the polygon's true area
};

double tri_area(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

std::vector<glm::dvec2> box(double x0, double y0, double x1, double y1, bool ccw = true) {
    std::vector<glm::dvec2> r{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!ccw) std::reverse(r.begin(), r.end());
    return r;
}

Shape with_holes(const char* name, std::vector<glm::dvec2> outer,
                 const std::vector<std::vector<glm::dvec2>>& holes, double area) {
    Shape s{name, std::move(outer), {}, area};
    for (const auto& h : holes) {
        s.holes.push_back(static_cast<std::uint32_t>(s.points.size()));
        s.points.insert(s.points.end(), h.begin(), h.end());
    }
    return s;
}

double shoelace(const std::vector<glm::dvec2>& ring) {
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].x * ring[i].y - ring[i].x * ring[j].y) / 2;
    }
    return std::abs(sum);
}

// A comb of `teeth` teeth standing on a bar: a ring of 4 * teeth points, a quarter of its
// corners reflex.
std::vector<glm::dvec2> comb(int teeth) {
    const double width = teeth * 10.0 - 5;
    std::vector<glm::dvec2> r{{0, 0}, {width, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        r.push_back({t * 10.0 + 5, 30});
        r.push_back({t * 10.0, 30});
        if (t > 0) {
            r.push_back({t * 10.0, 10});
            r.push_back({t * 10.0 - 5, 10});
        }
    }
    return r;
}

std::vector<Shape> shapes() {
    std::vector<Shape> out;
    out.push_back({"square", box(0, 0, 10, 10), {}, 100});
    out.push_back({"clockwise square", box(0, 0, 10, 10, false), {}, 100});
    out.push_back({"U shape",
                   {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}},
                   {},
                   700});
    out.push_back({"convex with straight-through corners",
                   {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}},
                   {},
                   100});
    out.push_back({"repeats and collinear runs",
                   {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 5}},
                   {},
                   100});
    out.push_back({"L shape closed by repeating its first point",
                   {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}},
                   {},
                   75});
    // Rings of up to 64 points and longer ones are cut by different code; both must cover.
    for (int teeth : {2, 16, 17, 40}) {
        out.push_back({"comb", comb(teeth), {}, shoelace(comb(teeth))});
    }
    out.push_back(
        with_holes("square with a hole", box(0, 0, 10, 10), {box(2, 2, 4, 4, false)}, 96));
    out.push_back(with_holes("hole wound the same way", box(0, 0, 10, 10), {box(2, 2, 4, 4)}, 96));
    out.push_back(with_holes("hole touching the outer ring", box(0, 0, 10, 10),
                             {{{0, 4}, {3, 6}, {3, 4}}}, 97));
    std::vector<std::vector<glm::dvec2>> grid;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j)
            grid.push_back(box(i * 10 + 2, j * 10 + 2, i * 10 + 8, j * 10 + 8));
    }
    out.push_back(with_holes("a hundred holes", box(0, 0, 100, 100), grid, 10000 - 100 * 36));
    std::vector<glm::dvec2> circle;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2 * std::numbers::pi * i / 2000;
        const double r = i % 2 ? 90.0 : 100.0;  // a star: thousands of reflex vertices
        circle.push_back({r * std::cos(a), r * std::sin(a)});
    }
    double star = 0;
    for (std::size_t i = 0, j = circle.size() - 1; i < circle.size(); j = i++) {
        star += (circle[j].x * circle[i].y - circle[i].x * circle[j].y) / 2;
    }
    out.push_back({"two thousand point star", circle, {}, star});
    return out;
}

TEST(PolygonTriangulator, TrianglesCoverThePolygonExactlyAndWindCounterClockwise) {
    for (const Shape& s : shapes()) {
        const auto idx = triangulate_polygon(s.points, s.holes);
        ASSERT_EQ(idx.size() % 3, 0u) << s.name;
        double area = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            for (int k = 0; k < 3; ++k) ASSERT_LT(idx[t + k], s.points.size()) << s.name;
            const double a = tri_area(s.points[idx[t]], s.points[idx[t + 1]], s.points[idx[t + 2]]);
            EXPECT_GE(a, 0.0) << s.name << " triangle " << t / 3;
            area += a;
        }
        EXPECT_NEAR(area, s.area, 1e-6 * std::max(1.0, s.area)) << s.name;
    }
}

TEST(PolygonTriangulator, DegenerateInputGivesNothingRatherThanFailing) {
    const std::vector<std::vector<glm::dvec2>> junk = {
        {},
        {{1, 1}, {2, 2}},
        {{0, 0}, {5, 5}, {10, 10}},            // a line
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},      // one point
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}},    // back and forth
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},  // a bow tie, crossing itself
    };
    for (const auto& ring : junk) {
        const auto idx = triangulate_polygon(ring);
        double area = 0;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            area += std::abs(tri_area(ring[idx[t]], ring[idx[t + 1]], ring[idx[t + 2]]));
        }
        EXPECT_LE(area, 50.0 + 1e-9) << "ring of " << ring.size() << " points";
    }
}

}  // namespace
}  // namespace map
