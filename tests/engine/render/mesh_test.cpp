// Mesh geometry checks, change versions, bounds and the built-in shapes' facing.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"

namespace {

using engine::Mesh;
using engine::Vec3;

TEST(Mesh, RefusesGeometryThatWouldReadPastItsVerticesAndKeepsWhatItHad) {
    Mesh mesh;
    ASSERT_TRUE(mesh.assign({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).ok());
    // The version is taken after the valid geometry, so a refused assign that still counted as a
    // change would show.
    auto version = mesh.version();
    struct Case {
        const char* what;
        std::vector<std::uint32_t> indices;
        std::vector<Vec3> normals;
        std::vector<engine::Rgba8> colors;
    };
    const Case cases[] = {
        {"index past the end", {0, 1, 3}, {}, {}},
        {"partial triangle", {0, 1, 2, 0}, {}, {}},
        {"too few normals", {0, 1, 2}, {{0, 1, 0}}, {}},
        {"too many colours", {0, 1, 2}, {}, {{}, {}, {}, {}}},
    };
    // The refused calls bring vertices reaching (5, 5, 5), so the unchanged bounds at the end
    // prove that no positions slipped in before a check failed.
    for (const auto& c : cases) {
        auto status =
            mesh.assign({{0, 0, 0}, {5, 5, 5}, {1, 1, 1}}, c.indices, c.normals, c.colors);
        EXPECT_FALSE(status.ok()) << c.what;
    }
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(mesh.triangle_count(), 1u);
    EXPECT_EQ(mesh.bounds()->max, Vec3(1, 0, 1));
}

TEST(Mesh, AppendShiftsIndicesMovesVerticesAndFillsMissingChannels) {
    Mesh a = engine::make_plane({2, 2}, {10, 20, 30, 255});
    Mesh b;
    ASSERT_TRUE(b.assign({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).ok());
    auto version = a.version();
    // The plane has 4 vertices, so the triangle's last index 2 becomes 6 and the total 7. Its
    // vertex (1, 0, 0) moves by 10 to (11, 0, 0), which also sets the new upper bound, while the
    // lower one stays with the plane.
    a.append(b, glm::translate(engine::Mat4(1), Vec3(10, 0, 0)));
    EXPECT_GT(a.version(), version);
    ASSERT_EQ(a.vertex_count(), 7u);
    EXPECT_EQ(a.indices().back(), 6u);
    EXPECT_EQ(a.positions()[6], Vec3(11, 0, 0));
    EXPECT_EQ(a.colors()[6], engine::Rgba8{});  // white for the part that had none
    EXPECT_EQ(a.normals()[6], Vec3(0, 1, 0));
    EXPECT_EQ(a.bounds()->min, Vec3(-1, 0, -1));
    EXPECT_EQ(a.bounds()->max, Vec3(11, 0, 1));
    a.clear();
    EXPECT_FALSE(a.bounds().has_value());
}

TEST(Mesh, UvsAreOnePerVertexOrNoneAndSurviveAnAppend) {
    Mesh mesh;
    ASSERT_TRUE(mesh.assign({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).ok());
    // Two uvs for three vertices are refused, and the mesh stays without any rather than keeping a
    // partial set.
    EXPECT_FALSE(mesh.set_uvs({{0, 0}, {1, 1}}).ok());
    EXPECT_TRUE(mesh.uvs().empty());
    ASSERT_TRUE(mesh.set_uvs({{0, 0}, {0, 1}, {1, 0}}).ok());
    Mesh plain;
    ASSERT_TRUE(plain.assign({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).ok());
    mesh.append(plain);
    ASSERT_EQ(mesh.uvs().size(), 6u);
    EXPECT_EQ(mesh.uvs()[1], engine::Vec2(0, 1));
    EXPECT_EQ(mesh.uvs()[4], engine::Vec2(0, 0));  // filled in for the plain mesh
    ASSERT_TRUE(mesh.assign({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}).ok());
    EXPECT_TRUE(mesh.uvs().empty());  // new geometry drops the old uvs
}

TEST(Mesh, ShapesFaceOutwardsAndRecalculatedNormalsAgree) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    Case cases[] = {{"box", engine::make_box({2, 4, 6})},
                    {"plane", engine::make_plane({3, 3})},
                    {"sphere", engine::make_sphere(2, 12, 6)}};
    for (auto& c : cases) {
        const auto& p = c.mesh.positions();
        const auto& idx = c.mesh.indices();
        ASSERT_GT(idx.size(), 0u) << c.name;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            // The cross product of two edges points to the side given by the winding order, so a
            // triangle with swapped indices fails here.
            Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
            Vec3 centre = (p[idx[i]] + p[idx[i + 1]] + p[idx[i + 2]]) / 3.0f;
            // The box and sphere surround the origin, so a triangle's centre also serves as its
            // outward direction. The plane lies through the origin, where that gives nothing
            // useful, so up is used.
            Vec3 outward = std::string(c.name) == "plane" ? Vec3(0, 1, 0) : centre;
            EXPECT_GT(glm::dot(face, outward), 0) << c.name << " triangle " << i / 3;
            EXPECT_GT(glm::dot(face, c.mesh.normals()[idx[i]]), 0) << c.name;
        }
        // A copy, because recalculating replaces the normals it is compared with.
        auto stored = c.mesh.normals();
        c.mesh.recalculate_normals();
        for (std::uint32_t v : idx)
            EXPECT_GT(glm::dot(stored[v], c.mesh.normals()[v]), 0.5f) << c.name << " vertex " << v;
    }
    EXPECT_EQ(engine::make_box({2, 4, 6}).bounds()->max, Vec3(1, 2, 3));
}

}  // namespace
