// The collection's pictures of the kinds: a caught kind in its figure's colours, an unseen one
// as a one-tone silhouette of exactly the same outline, both on a transparent ground and made
// once per kind.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/world.h"
#include "game/collection/dino_icons.h"
#include "game/content/models/model_library.h"

namespace {

using game::IconStyle;

// Gathers the distinct colours of fully opaque pixels. Pixels are four bytes, RGBA, and any alpha
// below 255 is skipped, so soft edges add no colours.
std::set<std::tuple<int, int, int>> opaque_colours(const engine::Picture& p) {
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i + 3] == 255) colours.insert({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    return colours;
}

TEST(FigureIcon, ColourAndSilhouetteShareTheFiguresOutline) {
    engine::World world;
    auto& icons = world.service<game::DinoIcons>();
    // The first, a middle and the last of the 28 ids.
    for (int kind : {0, 13, 27}) {
        SCOPED_TRACE(kind);
        const auto colour = icons.icon(kind, IconStyle::Colour);
        const auto shadow = icons.icon(kind, IconStyle::Silhouette);
        ASSERT_TRUE(colour && shadow);
        ASSERT_EQ(colour->width, game::DinoIcons::kSize);
        // Must hold before the loop below indexes the bytes.
        ASSERT_EQ(colour->rgba.size(), std::size_t(colour->width) * colour->height * 4);
        int covered = 0;
        // Starts at byte 3 and moves by 4, so it reads only alpha values; `i / 4` is then the
        // pixel's number.
        for (std::size_t i = 3; i < colour->rgba.size(); i += 4) {
            ASSERT_EQ(colour->rgba[i], shadow->rgba[i]) << "pixel " << i / 4;
            covered += colour->rgba[i] == 255;
        }
        const int all = colour->width * colour->height;
        EXPECT_GT(covered, all / 10) << "the figure fills a fair part of its cell";
        EXPECT_LT(covered, all * 9 / 10);
        EXPECT_EQ(colour->rgba[3], 0) << "the corner stays transparent";
        EXPECT_GT(opaque_colours(*colour).size(), 20u) << "shaded colours";
        EXPECT_EQ(opaque_colours(*shadow).size(), 1u) << "one tone";
        // This compares pointers, so an equal copy would not pass: the second request must return
        // the same picture.
        EXPECT_EQ(icons.icon(kind, IconStyle::Colour), colour) << "made once, then shared";
    }
    // 28 is one past the last id and -1 one before the first; both give null rather than a
    // picture.
    EXPECT_EQ(icons.icon(28, IconStyle::Colour), nullptr);
    EXPECT_EQ(icons.icon(-1, IconStyle::Silhouette), nullptr);
}

}  // namespace
