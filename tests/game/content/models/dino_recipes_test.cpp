// The 28 kinds' recipes and the figures built from them: one recipe per catalogue kind in id
// order, no two kinds alike in both build and colours, sizes that grow with weight within a few
// metres, and every figure standing on the ground with its groups drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/content/dino_kinds.h"
#include "game/content/models/dino_figure.h"
#include "game/content/models/dino_recipes.h"

namespace {

using engine::Rgba8;
using game::models::DinoRecipe;
using game::models::FigureModel;

// Builds the figures once, on first use, and shares them between the tests. They keep the recipes'
// order, so the same index finds a recipe and its figure.
const std::vector<FigureModel>& figures() {
    static const std::vector<FigureModel> built = [] {
        std::vector<FigureModel> out;
        for (const auto& recipe : game::models::dino_recipes())
            out.push_back(game::models::build_dino_figure(recipe));
        return out;
    }();
    return built;
}

// The space the figure's closed parts enclose (sheets enclose none): its bulk.
float enclosed_volume(const FigureModel& figure) {
    float volume = 0;
    for (const auto& group : figure.groups) {
        const auto& p = group.mesh->positions();
        const auto& i = group.mesh->indices();
        // Each triangle and the origin form a tetrahedron with a signed volume of a · (b × c) / 6;
        // over a closed surface the parts outside cancel out. The triangle (1,0,0), (0,1,0),
        // (0,0,1) gives 1/6. The sign depends on the winding, so the triangles must all face the
        // same way.
        for (std::size_t t = 0; t < i.size(); t += 3)
            volume += glm::dot(p[i[t]], glm::cross(p[i[t + 1]], p[i[t + 2]])) / 6;
    }
    return volume;
}

float distance(Rgba8 a, Rgba8 b) {
    // The straight-line distance in RGB, from 0 to about 442 between black and white; alpha is
    // left out.
    return std::hypot(float(a.r) - float(b.r), float(a.g) - float(b.g), float(a.b) - float(b.b));
}

// The same body plan: stance and every ornament.
bool same_build(const DinoRecipe& a, const DinoRecipe& b) {
    auto plan = [](const DinoRecipe& r) {
        // Frill and sail count only as present or absent, so a difference in their size alone
        // still leaves the same build.
        return std::tuple(r.stance, r.horns, r.frill > 0, r.frill_spikes, r.plates, r.tail_spikes,
                          r.sail > 0, r.crest, r.dome, r.armour, r.club, r.wings, r.sickle_claws,
                          r.thumb_spikes, r.long_claws, r.beak);
    };
    return plan(a) == plan(b);
}

// How far apart two figures' outlines are: their width and height against their length.
float outline_gap(const FigureModel& a, const FigureModel& b) {
    // Dividing by the length z removes the overall size: boxes of 2×4×8 and 1×2×4 both become
    // 0.25×0.5×1 and have no gap.
    const auto sa = a.bounds.size() / a.bounds.size().z, sb = b.bounds.size() / b.bounds.size().z;
    return std::max(std::abs(sa.x - sb.x), std::abs(sa.y - sb.y));
}

float palette_gap(const DinoRecipe& a, const DinoRecipe& b) {
    // Different kinds of pattern count as far apart, well over the limit of 30 used below,
    // whatever the colours are.
    if (a.palette.pattern_kind != b.palette.pattern_kind) return 255;
    // Takes the largest of the four differences, so one clearly different colour is enough to tell
    // two kinds apart.
    return std::max({distance(a.palette.base, b.palette.base),
                     distance(a.palette.belly, b.palette.belly),
                     distance(a.palette.pattern, b.palette.pattern),
                     distance(a.palette.accent, b.palette.accent)});
}

TEST(DinoRecipes, OneRecipePerCatalogueKindInIdOrder) {
    const auto& recipes = game::models::dino_recipes();
    // Must stop the test when it fails, because the loop indexes the recipes up to the catalogue's
    // count.
    ASSERT_EQ(recipes.size(), std::size_t(game::kDinoKindCount));
    for (int id = 0; id < game::kDinoKindCount; ++id) {
        EXPECT_EQ(recipes[id].id, id);
        EXPECT_EQ(recipes[id].kind, game::dino_kinds()[id].DinoName) << "kind " << id;
    }
}

TEST(DinoRecipes, NoTwoKindsLookAlike) {
    const auto& recipes = game::models::dino_recipes();
    // `j` starts after `i`, so each pair is compared once and no kind with itself.
    for (std::size_t i = 0; i < recipes.size(); ++i)
        for (std::size_t j = i + 1; j < recipes.size(); ++j) {
            // Build alone is not enough: two kinds with the same ornaments still differ in shape
            // when their proportions are 0.05 or more apart.
            const bool same_shape = same_build(recipes[i], recipes[j]) &&
                                    outline_gap(figures()[i], figures()[j]) < 0.05f;
            // Fails only when build, outline and colours all agree; a difference in one of them is
            // enough.
            EXPECT_FALSE(same_shape && palette_gap(recipes[i], recipes[j]) < 30)
                << recipes[i].kind << " and " << recipes[j].kind
                << " share build, outline and colours";
        }
}

TEST(DinoFigures, HeavierKindsStandLargerWithinAFewMetres) {
    const auto& recipes = game::models::dino_recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const auto size = figures()[i].bounds.size();
        EXPECT_GE(size.y, 1.0f) << recipes[i].kind;
        EXPECT_LE(size.y, 7.0f) << recipes[i].kind;
        for (std::size_t j = 0; j < recipes.size(); ++j)
            if (recipes[i].mass_kg >= 4 * recipes[j].mass_kg) {
                // Only clear differences in weight are compared: 4000 kg against 1000 kg is, 3000
                // kg against 1000 kg is not. Volume is used rather than height, as a heavy kind
                // may be long and low.
                EXPECT_GT(enclosed_volume(figures()[i]), enclosed_volume(figures()[j]))
                    << recipes[i].kind << " against " << recipes[j].kind;
            }
    }
    // The input is held between 1 and 70000, so -5 gives the same length as 1, and a thousand
    // million the same as 70000.
    EXPECT_LT(game::models::torso_metres(1), game::models::torso_metres(70000));
    EXPECT_EQ(game::models::torso_metres(-5),
              game::models::torso_metres(1));  // nonsense weights clamp
    EXPECT_EQ(game::models::torso_metres(1e9f), game::models::torso_metres(70000));
}

TEST(DinoFigures, StandOnTheGroundWithBodyNeckAndTailDrawn) {
    for (std::size_t i = 0; i < figures().size(); ++i) {
        const FigureModel& figure = figures()[i];
        SCOPED_TRACE(game::models::dino_recipes()[i].kind);
        EXPECT_NEAR(figure.bounds.min.y, 0, 0.02f);  // feet on the ground, not sunk or floating
        std::vector<std::string> groups;
        for (const auto& g : figure.groups) {
            groups.push_back(g.name);
            ASSERT_TRUE(g.mesh);
            EXPECT_GT(g.mesh->triangle_count(), 50u);
            // Normals and colours run parallel to the positions, one of each per vertex.
            EXPECT_EQ(g.mesh->normals().size(), g.mesh->vertex_count());
            EXPECT_EQ(g.mesh->colors().size(), g.mesh->vertex_count());
            // One sum checks all three coordinates, since a NaN or an infinity in any of them
            // leaves the sum not finite.
            for (const auto& p : g.mesh->positions())
                ASSERT_TRUE(std::isfinite(p.x + p.y + p.z)) << g.name;
        }
        // The comparison covers the order as well as the names, and allows no further group.
        EXPECT_EQ(groups, (std::vector<std::string>{"Body", "Neck", "Tail"}));
        EXPECT_EQ(figure.zones.size(), 4u);
    }
}

}  // namespace
