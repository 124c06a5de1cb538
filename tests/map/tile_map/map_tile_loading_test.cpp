// A tile's loading routine: its order, the points of interest handed to the game, delayed
// loading and the main-thread budget per frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "tile_map_fixture.h"

namespace map_test {
namespace {

using map::MapTile;
using map::PoiFeature;

// Follows tiles from request to finished map, using the spawn and point hooks, the log and the
// count of mesh renderers as witnesses. The first test records one tile's steps in order. Later
// ones count frames with and without delayed loading, and items built per frame under a budget
// with a fake clock. The lookup of point entries is checked on its own, without a world.
TEST_F(TileMapTest, LoadingWaitsForDataThenSpawnsThenBuildsLayersThenPoints) {
    // With no buffer the window is the home tile alone, so the steps recorded belong to one tile.
    tile_map->tileBuffer = 0;
    map::PoiEntry cafe, any;
    cafe.kind = "cafe";
    tile_map->poiEntries = {cafe, any};
    std::vector<std::string> steps;
    tile_map->spawnHook = [&](MapTile& t, const std::vector<std::string>& animals) {
        steps.push_back("spawn");
        EXPECT_TRUE(t.has_data());
        EXPECT_EQ(animals, tile_map->Animals);
        EXPECT_TRUE(t.object().children().empty()) << "features come after the spawn";
    };
    tile_map->poiHook = [&](PoiFeature& f) {
        steps.push_back("poi " + f.kind);
        EXPECT_EQ(&f.parent, &f.tile.object());
        EXPECT_NE(f.parent.find_child("ground"), nullptr) << "layers come before the points";
        EXPECT_NE(f.parent.find_child("water"), nullptr);
        EXPECT_EQ(f.entry, f.kind == "cafe" ? &tile_map->poiEntries[0] : &tile_map->poiEntries[1]);
    };
    // The listener writes to the local steps, so it has to be removed before the test returns.
    const int listener = engine::Log::add_listener([&](const engine::LogLine& line) {
        if (line.message == "[TileMap] tile " + kHome.name() + " built") steps.push_back("built");
    });

    source->hold = true;
    set_origin(near_place(0, 0));
    for (int i = 0; i < 5; ++i) world.step(kFrame);
    EXPECT_TRUE(steps.empty()) << "nothing runs before the tile's data is in";
    source->release_all();
    ASSERT_TRUE(settle());
    engine::Log::remove_listener(listener);

    EXPECT_EQ(steps, (std::vector<std::string>{"spawn", "poi cafe", "poi bench", "built"}));
    MapTile* t = tile_map->tile(kHome);
    ASSERT_EQ(t->pois.size(), 2u);
    const PoiFeature& first = t->pois[0];
    EXPECT_EQ(first.name, "The cafe");
    // Tile point (512, 512) of 4096 lies in the north-west quarter, on the ground.
    EXPECT_LT(first.point.x, 0);
    // Tile y grows southwards but z grows northwards: 512 is above the middle row, 2048, so z is
    // positive.
    EXPECT_GT(first.point.z, 0);
    EXPECT_FLOAT_EQ(first.point.y, t->transform().position().y);
}

TEST(PoiEntries, TheKindsOwnEntryWinsThenTheCatchAll) {
    map::PoiEntry cafe, any, park;
    cafe.kind = "cafe";
    park.kind = "park";
    struct Case {
        std::vector<map::PoiEntry> entries;
        const char* kind;
        const char* expected;  // the kind of the entry found, "none" for no entry
    };
    // {any, cafe} shows that a kind's own entry wins even when the catch-all is listed first. For
    // "bench" the expected empty kind is that of the catch-all, which is different from finding no
    // entry.
    const Case cases[] = {
        {{}, "cafe", "none"},          {{park}, "cafe", "none"},   {{park, cafe}, "cafe", "cafe"},
        {{any, cafe}, "cafe", "cafe"}, {{cafe, any}, "bench", ""},
    };
    for (const Case& c : cases) {
        const map::PoiEntry* e = map::find_poi_entry(c.entries, c.kind);
        EXPECT_EQ(e ? e->kind : "none", c.expected) << c.kind << " among " << c.entries.size();
    }
}

// Frames from setting the origin until the map is ready.
int frames_to_load(engine::World& world, map::TileMap& m) {
    // Gives up after 100 frames, so a map that never becomes ready yields 100 instead of hanging
    // the test.
    int frames = 0;
    while (!m.ready() && frames < 100) {
        world.step(1.0f / 60);
        ++frames;
    }
    return frames;
}

TEST_F(TileMapTest, DelayedLoadingSpreadsATilesFeaturesOverFrames) {
    tile_map->tileBuffer = 0;
    set_origin(near_place(0, 0));
    const int at_once = frames_to_load(world, *tile_map);

    tile_map->delayedLoad = true;
    // Setting the same origin again throws the loaded tile away and builds it afresh, so both
    // counts cover the same work and their difference is the delay alone.
    set_origin(near_place(0, 0));
    const int delayed = frames_to_load(world, *tile_map);
    EXPECT_EQ(delayed - at_once, 4) << "a frame after each of ground, water and two points";
}

TEST_F(TileMapTest, EachFrameBuildsAtLeastOneItemAndNoMoreThanTheBudgetAllows) {
    struct Case {
        double item_ms;
        int most_items;  // the budget's count of items
        int most_per_frame;
    };
    // The budget is 1.5 ms. At 0.4 ms an item, three take 1.2 ms and a fourth would make 1.6. At 5
    // ms the first item already overruns, yet one is still built. At 0 ms time never runs out, so
    // the cap of 2 items decides.
    for (const Case c : {Case{0.4, 40, 3}, Case{5.0, 40, 1}, Case{0.0, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.item_ms << " ms, at most " << c.most_items);
        double now = 0;
        tile_map->budget = map::TileMapBudget(
            1.5, [&] { return now += c.item_ms; }, c.most_items);
        tile_map->tileBuffer = 1;
        int hooks = 0;
        tile_map->spawnHook = [&](MapTile&, const auto&) { ++hooks; };
        tile_map->poiHook = [&](PoiFeature&) { ++hooks; };
        set_origin(near_place(0, 0));
        // Each hook call is one item, and so is each layer, counted by its mesh renderer.
        const auto items = [&] {
            return hooks +
                   static_cast<int>(world.find_objects_of_type<engine::MeshRenderer>().size());
        };
        world.step(kFrame);  // the old tiles go at the end of this frame
        std::vector<int> per_frame;
        // The count starts after the step above, so anything built in that step is in the final
        // total but not in per_frame.
        for (int before = items(); !tile_map->ready() && per_frame.size() < 200;) {
            world.step(kFrame);
            per_frame.push_back(items() - before);
            before = items();
        }
        // A buffer of 1 gives 3 x 3 tiles.
        EXPECT_EQ(items(), 9 * 5) << "a spawn, two layers and two points per tile";
        EXPECT_EQ(*std::max_element(per_frame.begin(), per_frame.end()), c.most_per_frame);
        EXPECT_GE(*std::min_element(per_frame.begin(), per_frame.end()), 1);
    }
}

}  // namespace
}  // namespace map_test
