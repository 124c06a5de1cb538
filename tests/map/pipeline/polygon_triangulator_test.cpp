// Ear clipping: the triangles must cover the polygon exactly, wind one way and survive junk.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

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
    grid.clear();
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 30; ++j)
            grid.push_back(box(i * 10 + 2, j * 10 + 2, i * 10 + 7, j * 10 + 7, false));
    }
    out.push_back(with_holes("nine hundred holes", box(0, 0, 300, 300), grid, 90000 - 900 * 25));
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

// Rings of a few hundred to a few thousand corners, made without floating-point functions so
// they are the same everywhere: star-shaped rings round a square, the same rounded to a coarse
// grid (repeated and collinear corners) and rings with holes.
std::uint64_t fnv(const std::vector<std::uint32_t>& v) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t x : v) {
        for (int k = 0; k < 4; ++k) h = (h ^ ((x >> (8 * k)) & 0xff)) * 0x100000001b3ull;
    }
    return h;
}

struct TestRing {
    std::vector<glm::dvec2> points;
    std::vector<std::uint32_t> holes;
};

// Corners round the edge of a square, each pushed out from the centre by a seeded amount.
std::vector<glm::dvec2> square_star(std::uint32_t seed, int count, int jitter,
                                    bool clockwise = false) {
    std::mt19937 random(seed);
    std::vector<glm::dvec2> ring;
    for (int i = 0; i < count; ++i) {
        const int t = i * 4000 / count;  // along the square's edge, 1000 a side
        const int side = t / 1000, along = t % 1000;
        const int ux[4] = {-500 + along, 500, 500 - along, -500};
        const int uy[4] = {-500, -500 + along, 500, 500 - along};
        const double scale = 1.0 + double(random() % std::uint32_t(jitter + 1)) / 1000.0;
        ring.push_back({ux[side] * scale, uy[side] * scale});
    }
    if (clockwise) std::reverse(ring.begin(), ring.end());
    return ring;
}

std::vector<TestRing> old_size_rings() {
    std::vector<TestRing> out;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        const int count = 81 + int(seed * 157 % 1900);
        out.push_back({square_star(seed, count, int(seed % 4) * 150, seed % 2 == 0), {}});
    }
    for (std::uint32_t seed = 20; seed < 26; ++seed) {  // rounded to a coarse grid: repeats
        auto ring = square_star(seed, 400 + int(seed) * 30, 300);
        for (auto& p : ring) p = {std::floor(p.x / 16) * 16, std::floor(p.y / 16) * 16};
        out.push_back({ring, {}});
    }
    for (std::uint32_t seed = 30; seed < 36; ++seed) {  // holes
        TestRing r{square_star(seed, 300, 100), {}};
        std::mt19937 random(seed);
        for (int h = 0; h < int(seed % 5) + 1; ++h) {
            r.holes.push_back(std::uint32_t(r.points.size()));
            const double cx = double(int(random() % 500) - 250),
                         cy = double(int(random() % 500) - 250);
            for (const auto& p : square_star(seed + 100 + std::uint32_t(h), 12, 200, true)) {
                r.points.push_back({cx + p.x / 20, cy + p.y / 20});
            }
        }
        out.push_back(r);
    }
    return out;
}

// The triangles these rings were cut into before large rings searched their corners through
// an index (a digest of the index list each): the search must find the same ears in the same
// order.
TEST(PolygonTriangulator, LargeRingsKeepTheTrianglesTheyHadBefore) {
    const std::uint64_t before[] = {
        0x466d705114a49f56ull, 0x116d8a28e900943full, 0xc3650e223699d5e3ull, 0x4a983744d19cf4e0ull,
        0xf8fe35e816101d19ull, 0x62c98c96cc9cd57bull, 0xdf74c6112361f695ull, 0x63508b6ad76d42d1ull,
        0xb56aa389bde39f3cull, 0xd60c99ecedebd765ull, 0xf9697f027f244496ull, 0xa94ddad46576deabull,
        0x46e019d827ee519dull, 0xf451617f8944c32cull, 0xbf8f28d87e839755ull, 0xe5b3c345e56d1a43ull,
        0x96c4f3e1c80d45b8ull, 0x2519dfd0f26029fcull, 0x99c69beab702b15dull, 0xf17c5dbe57f56227ull,
        0xf8324d6374d9453dull, 0x953f51aee7a9a718ull, 0x961ae3748fef6f55ull, 0x3602e9f067cbe453ull,
    };
    const auto rings = old_size_rings();
    ASSERT_EQ(rings.size(), std::size(before));
    for (std::size_t i = 0; i < rings.size(); ++i) {
        EXPECT_EQ(fnv(triangulate_polygon(rings[i].points, rings[i].holes)), before[i])
            << "ring " << i << " of " << rings[i].points.size() << " points";
    }
}

// Long rings with many inward corners (the kind whose ear search used to grow with the square
// of their length) still cover themselves exactly.
TEST(PolygonTriangulator, LongRingsCoverThemselves) {
    std::vector<glm::dvec2> star;
    for (int i = 0; i < 40000; ++i) {
        const double a = 2 * std::numbers::pi * i / 40000;
        const double r = 1000.0 + 50 * std::sin(a * 300) + (i % 3) * 5;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<std::vector<glm::dvec2>> rings = {comb(8000), star};
    for (const auto& ring : rings) {
        const auto idx = triangulate_polygon(ring);
        ASSERT_EQ(idx.size(), 3 * (ring.size() - 2));
        double area = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const double a = tri_area(ring[idx[t]], ring[idx[t + 1]], ring[idx[t + 2]]);
            ASSERT_GE(a, 0.0) << "triangle " << t / 3;
            area += a;
        }
        EXPECT_NEAR(area, shoelace(ring), 1e-9 * shoelace(ring));
    }
}

// A long ring crossing itself everywhere needs a diagonal search per split; its work is
// bounded, so it ends (with some triangles) instead of running for minutes.
TEST(PolygonTriangulator, ALongSelfCrossingRingEnds) {
    std::mt19937 random(5);
    std::vector<glm::dvec2> ring;
    for (int i = 0; i < 5000; ++i) ring.push_back({double(random() % 300), double(random() % 300)});
    const auto idx = triangulate_polygon(ring);
    EXPECT_GT(idx.size(), 0u);
    for (std::uint32_t i : idx) ASSERT_LT(i, ring.size());
}

}  // namespace
}  // namespace map
