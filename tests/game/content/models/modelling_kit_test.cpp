// The modelling kit: closed parts face outwards all round (so the client's culling never eats a
// side), sheets show from both sides, and the skin painter puts the belly underneath and the
// pattern on the back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/content/models/curves.h"
#include "game/content/models/paint.h"
#include "game/content/models/parts.h"

namespace {

using engine::Mesh;
using engine::Rgba8;
using engine::Vec3;
namespace m = game::models;

// Every triangle and every vertex normal points away from the nearest of the part's axis points.
// The axis ends are pulled a little inside, so that a flat end cap faces away from them too.
void expect_outward(const Mesh& mesh, std::vector<Vec3> axis) {
    if (axis.size() > 1) {
        axis.front() += glm::normalize(axis[1] - axis[0]) * 0.02f;
        axis.back() += glm::normalize(axis[axis.size() - 2] - axis.back()) * 0.02f;
    }
    auto nearest = [&](Vec3 p) {
        Vec3 best = axis.front();
        for (Vec3 a : axis)
            if (glm::distance(a, p) < glm::distance(best, p)) best = a;
        return best;
    };
    ASSERT_FALSE(mesh.empty());
    const auto& pos = mesh.positions();
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = pos[idx[t]], b = pos[idx[t + 1]], c = pos[idx[t + 2]];
        Vec3 centroid = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), centroid - nearest(centroid)), 0)
            << "triangle " << t / 3;
    }
    ASSERT_EQ(mesh.normals().size(), pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals()[i]), 1, 1e-4f);
        if (glm::distance(pos[i], nearest(pos[i])) >
            1e-4f) {  // a tip or a cap's centre has no side
            EXPECT_GT(glm::dot(mesh.normals()[i], pos[i] - nearest(pos[i])), 0) << "vertex " << i;
        }
    }
}

TEST(ModellingKit, ClosedPartsFaceOutwards) {
    auto egg = m::ellipsoid({1, 2, 3}, {0.5f, 0.3f, 1.2f}, engine::quat_from_euler({20, 40, 0}), 12,
                            7, 0.3f);
    expect_outward(egg, {{1, 2, 3}});

    // A neck that rises and bends, thinning to a point: the axis is its own path.
    auto path = m::bezier({0, 1, 0}, {0, 1.5f, 0.4f}, {0, 2.2f, 0.6f}, {0, 2.4f, 1.2f}, 10);
    auto rings = m::tapered(path, 0.2f, 0.05f, 1.3f);
    rings.push_back({path.back() + Vec3(0, 0.02f, 0.06f), 0, 0});
    auto neck_path = path;
    neck_path.push_back(rings.back().center);
    expect_outward(m::tube(rings, 10), neck_path);

    // A leg hanging straight down starts without a horizontal up direction.
    auto leg = m::tube(
        m::tapered(m::through({{0, 1, 0}, {0, 0.5f, 0.1f}, {0, 0.1f, 0}}, 3), 0.1f, 0.06f), 8);
    expect_outward(leg, m::through({{0, 1, 0}, {0, 0.5f, 0.1f}, {0, 0.1f, 0}}, 3));

    Mesh horn = m::spike({0, 0, 0}, {0.2f, 0.8f, 0}, 0.1f);
    expect_outward(horn, {{0, 0, 0}, {0.05f, 0.2f, 0}, {0.1f, 0.4f, 0}, {0.15f, 0.6f, 0}});
}

TEST(ModellingKit, SheetsShowFromBothSides) {
    Mesh sail = m::membrane({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {{0, 1, 0}, {0, 1.5f, 1}, {0, 1, 2}},
                            {1, 0, 0}, 0.02f);
    int towards = 0, away = 0;
    const auto& p = sail.positions();
    const auto& i = sail.indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        float x = glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).x;
        (x > 0 ? towards : away)++;
    }
    EXPECT_EQ(towards, 4);
    EXPECT_EQ(away, 4);
    // A plate's pointed top (both upper corners in one place) loses no face.
    EXPECT_EQ(m::membrane({{0, 0, 0}, {0, 0, 1}}, {{0, 1, 0.5f}, {0, 1, 0.5f}}, {1, 0, 0}, 0.02f)
                  .triangle_count(),
              2u);
}

TEST(ModellingKit, SkinPainterPutsTheBellyUnderAndThePatternOnTheBack) {
    const Rgba8 base{100, 120, 80}, belly{220, 210, 180}, pattern{40, 50, 30}, accent{200, 80, 50};
    for (m::Pattern kind : {m::Pattern::Plain, m::Pattern::Stripes, m::Pattern::Spots,
                            m::Pattern::Saddle, m::Pattern::Rings}) {
        SCOPED_TRACE(int(kind));
        Mesh body = m::ellipsoid({0, 1, 0}, {0.3f, 0.3f, 0.6f}, engine::quat_identity(), 24, 16);
        m::paint(body, m::skin_painter({base, belly, pattern, accent, kind}));
        std::set<std::tuple<int, int, int>> back;
        for (std::size_t v = 0; v < body.vertex_count(); ++v) {
            const Rgba8 c = body.colors()[v];
            const float up = body.normals()[v].y;
            if (up < -0.7f) {
                EXPECT_EQ(c, belly);
            }
            if (up > 0.5f) back.insert({c.r, c.g, c.b});
        }
        const bool shows_base = back.count({base.r, base.g, base.b}) > 0;
        const bool shows_pattern = back.count({pattern.r, pattern.g, pattern.b}) > 0;
        switch (kind) {
            case m::Pattern::Plain:
                EXPECT_EQ(back.size(), 1u);
                EXPECT_TRUE(shows_base);
                break;
            case m::Pattern::Saddle:
                EXPECT_TRUE(shows_pattern);
                break;
            default:
                EXPECT_TRUE(shows_base && shows_pattern);
        }
    }
}

}  // namespace
