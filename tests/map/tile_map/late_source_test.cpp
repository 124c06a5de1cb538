// A source that is slow or never answers: generated ground stands in after a while of game time,
// and a real tile that comes late replaces it.
#include <gtest/gtest.h>

#include "map/tile_server.h"
#include "map/tile_source_factory.h"
#include "support/temp_folder.h"
#include "tile_map_fixture.h"

namespace map_test {
namespace {

using map::MapTile;

int stand_ins(const map::TileMap& tile_map) {
    int n = 0;
    for (MapTile* t : tile_map.tiles()) n += t->stands_in();
    return n;
}

TEST_F(TileMapTest, AServerThatNeverAnswersShowsGeneratedGroundWithinTheStandInTime) {
    TileServer server;
    ASSERT_GT(server.port(), 0) << "the test server did not start";
    test_support::TempFolder cache;
    map::TileSourceContext context;
    context.cache_folder = cache.path();
    context.http.total_timeout = std::chrono::minutes(10);  // the real answer never comes here
    auto choice = map::parse_tile_source(server.url("silent"));
    ASSERT_TRUE(choice.ok());
    auto game_source = map::open_map_tile_source(*choice, context);
    ASSERT_TRUE(game_source.ok()) << game_source.error();
    tile_map->tileSource = *game_source;

    const double asked_at = world.time().time;
    set_origin(map::kDefaultDemoPlace.coordinate);
    ASSERT_TRUE(settle(60 * 10));
    EXPECT_LE(world.time().time - asked_at, tile_map->standInAfter + 0.5);
    EXPECT_EQ(tile_map->tiles().size(), 25u);
    EXPECT_EQ(stand_ins(*tile_map), 25);
    for (MapTile* t : tile_map->tiles())
        EXPECT_NE(t->object().find_child("ground"), nullptr) << t->object().name;
    EXPECT_EQ(engine::Log::count("has no answer after 2.0 s: generated ground stands in"), 25u);
}

TEST_F(TileMapTest, ARealTileThatComesLateReplacesTheGeneratedGround) {
    source->hold = true;
    // The tile next door to the east lies inside the 5 x 5 window, so it is asked for like the
    // rest.
    const map::TileId failing{kHome.x + 1, kHome.y, 16};
    source->answers[failing] = map::TileData::failed("gave up");
    set_origin(map::kDefaultDemoPlace.coordinate);
    // The default 200 frames give about 3.3 s, enough for the 2 s wait to run out with the answers
    // still held.
    ASSERT_TRUE(settle());
    ASSERT_EQ(stand_ins(*tile_map), 25);

    source->release_all();
    for (int i = 0; i < 200 && stand_ins(*tile_map) > 1; ++i) world.step(kFrame);
    ASSERT_TRUE(settle());
    EXPECT_EQ(names(), block(-2, 2, -2, 2));
    for (MapTile* t : tile_map->tiles()) {
        SCOPED_TRACE(t->object().name);
        if (t->tile() == failing) {
            EXPECT_TRUE(t->stands_in()) << "a late failure keeps the generated ground";
            continue;
        }
        EXPECT_FALSE(t->stands_in());
        ASSERT_EQ(t->pois.size(), 2u) << "the real tile's points";
        EXPECT_EQ(t->pois[0].name, "The cafe");
        EXPECT_EQ(world.find(t->object().name), &t->object()) << "the generated one has gone";
    }
    // 25 tiles less the failing one.
    EXPECT_EQ(engine::Log::count("came late: it replaces the generated ground"), 24u);
    EXPECT_EQ(
        engine::Log::count("the late answer brought no tile (gave up); the generated ground stays"),
        1u);
    // Nothing is asked twice: the late answers were the ones asked for at the start.
    for (const auto& [tile, fetches] : source->fetches) EXPECT_EQ(fetches, 1) << tile.name();
}

}  // namespace
}  // namespace map_test
