// The tile map: the window around the origin, walking, re-centring, broken tiles, late results
// and bad positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/event_log.h"
#include "engine/render/mesh_renderer.h"
#include "map/tile_map_window.h"
#include "support/temp_folder.h"
#include "tile_map_fixture.h"

namespace map_test {
namespace {

using map::MapTile;
using map::TileId;

// Drives the tile map through origins, walks and bad input, then compares the names of its tiles
// with the expected block around the home tile. Most tests set an origin, let the map settle,
// move, and settle again; the fake source can hold answers so that a move overtakes them. The
// window functions are also tested directly, at the world's edge and across the antimeridian.
// count_lines counts the lines that contain both texts, which is how the event log is checked.
int count_lines(const std::string& text, const std::string& a, const std::string& b) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    return n;
}

TEST_F(TileMapTest, BuildsTheWindowAroundTheOriginWithTheOriginTileAtZero) {
    set_origin(map::kDefaultDemoPlace.coordinate);
    ASSERT_TRUE(settle());
    EXPECT_EQ(names(), block(-2, 2, -2, 2));

    // Tile y grows southwards, so the northern neighbour has the smaller y.
    const TileId east{kHome.x + 1, kHome.y, 16}, north{kHome.x, kHome.y - 1, 16};
    const engine::Vec3 origin_tile = tile_map->tile(kHome)->transform().position();
    EXPECT_LT(glm::length(origin_tile), 1e-3f);
    // Mercator metres are stretched away from the equator. Dividing by the scale at the origin's
    // latitude gives the side in world metres; the 1% tolerance below allows for that scale
    // changing across a tile.
    const double side =
        map::tile_side_metres(16) / map::mercator_metres_per_metre(base->worldOrigin->latitude);
    const engine::Vec3 e = world.find(east.name())->transform().position();
    const engine::Vec3 n = world.find(north.name())->transform().position();
    EXPECT_NEAR(e.x, side, 0.01 * side);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(n.z, side, 0.01 * side);
    EXPECT_NEAR(n.x, 0, 1e-3);
    for (MapTile* t : tile_map->tiles()) {
        EXPECT_EQ(t->object().name,
                  std::to_string(t->tile().x) + "-" + std::to_string(t->tile().y) + "-16");
        const auto world_centre = base->to_world(map::tile_center(t->tile()));
        EXPECT_LT(glm::distance(t->transform().position(), engine::Vec3(world_centre)), 1e-2f);
        engine::SceneObject* ground = t->object().find_child("ground");
        ASSERT_NE(ground, nullptr) << t->object().name;
        EXPECT_EQ(ground->tag, "Land");
        ASSERT_NE(t->object().find_child("water"), nullptr);
    }
}

TEST_F(TileMapTest, WalkingEastBuildsTheNewColumnAndDropsOnlyTilesOutsideTheWiderSquare) {
    set_origin(near_place(0, 0));
    ASSERT_TRUE(settle());
    struct Step {
        int east;  // tiles east of home
        std::set<std::string> built, discarded;
    };
    // The window reaches 2 tiles from the player, but a loaded tile stays until it is more than 3
    // away. At 1 east the window is columns -1 to 3, and column -2 is exactly 3 away. At 2 east
    // column -2 is 4 away and goes, while column -1 stays.
    const Step steps[] = {
        {1, block(3, 3, -2, 2), {}},                    // the west column is still within 7 x 7
        {2, block(4, 4, -2, 2), block(-2, -2, -2, 2)},  // now it is 4 tiles west of the player
        {2, {}, {}},                                    // a fix on the same tile changes nothing
    };
    // The steps build on one another: each starts with the tiles the one before it left.
    for (const Step& step : steps) {
        const auto before = names();
        move_to(near_place(step.east, 0));
        ASSERT_TRUE(settle());
        const auto after = names();
        std::set<std::string> built, discarded;
        // set_difference needs sorted ranges, which std::set provides.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::inserter(built, built.end()));
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::inserter(discarded, discarded.end()));
        EXPECT_EQ(built, step.built) << "walked to " << step.east;
        EXPECT_EQ(discarded, step.discarded) << "walked to " << step.east;
    }
    // One more frame, so that the discarded objects are gone from the world and not just from the
    // map's list.
    world.step(kFrame);
    EXPECT_EQ(world.find(TileId{kHome.x - 2, kHome.y, 16}.name()), nullptr);
}

TEST_F(TileMapTest, SettingTheOriginDiscardsEveryTileAndRebuildsAroundIt) {
    test_support::TempFolder folder;
    auto& events = world.service<engine::EventLog>();
    // Opened before the first origin is set, so that the first 25 tiles are logged too.
    ASSERT_TRUE(events.open(folder / "events.jsonl").ok());

    set_origin(near_place(0, 0));
    ASSERT_TRUE(settle());
    // Refs turn false once their object is destroyed, so the test can watch the old tiles go
    // without holding dangling pointers.
    std::vector<engine::Ref<engine::SceneObject>> first;
    for (MapTile* t : tile_map->tiles()) first.emplace_back(&t->object());

    set_origin(near_place(0, 0));  // the same place: still a fresh set of tiles
    // No frame has run since the new origin, so the old objects still exist and may be
    // dereferenced; they must be inactive already.
    for (const auto& old : first) EXPECT_FALSE(old->active_in_hierarchy()) << "hidden at once";
    // The old home tile has the same name as the new one, so a lookup by name must pass over the
    // hidden object.
    EXPECT_EQ(world.find(kHome.name()), &tile_map->tile(kHome)->object()) << "only the new one";
    ASSERT_TRUE(settle());
    const auto freed = [&] {
        return std::none_of(first.begin(), first.end(), [](auto& o) { return bool(o); });
    };
    for (int i = 0; i < 30 && !freed(); ++i) world.step(kFrame);
    EXPECT_TRUE(freed()) << "an old tile survived the new origin";
    EXPECT_EQ(names(), block(-2, 2, -2, 2));

    set_origin(near_place(0, -3));  // three tiles north
    ASSERT_TRUE(settle());
    EXPECT_EQ(names(), block(-2, 2, -5, -1));
    EXPECT_LT(glm::length(tile_map->tile({kHome.x, kHome.y - 3, 16})->transform().position()),
              1e-3f);
    // Closed before the file is read back, so that no event is still waiting to be written.
    events.close();

    std::ifstream in(folder / "events.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    // Three origins build 25 tiles each. The second and third discard the 25 before them, and the
    // last 25 are still standing.
    EXPECT_EQ(count_lines(text.str(), "\"kind\": \"tile\"", "\"action\": \"built\""), 75);
    EXPECT_EQ(count_lines(text.str(), "\"kind\": \"tile\"", "\"action\": \"discarded\""), 50);
    // Home goes with the first and second sets. The third covers rows -5 to -1, so home is not in
    // it.
    EXPECT_EQ(count_lines(text.str(), "\"name\": \"" + kHome.name() + "\"", "discarded"), 2);
}

TEST_F(TileMapTest, ATileThatCannotBeReadShowsPlainGroundAndTheGameGoesOn) {
    struct Case {
        const char* what;
        map::TileData answer;
        bool with_fallback;
        bool expect_buildings;  // rebuilt from the generated fallback
    };
    // The fallback is used for bytes that arrive but cannot be decoded. A missing tile or a failed
    // source gets plain ground even when a fallback is set.
    const Case cases[] = {
        {"garbled, no fallback", map::TileData::found("\x1a\xff\xff not a tile"), false, false},
        {"missing", map::TileData::not_found(), true, false},
        {"source failed", map::TileData::failed("disk on fire"), true, false},
        {"garbled, generated fallback", map::TileData::found("\x1a\xff\xff not a tile"), true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world and map per case, so no tile or setting carries over. The log is shared
        // between cases and is cleared separately.
        engine::World w;
        auto& location = w.create_object("Location").add_component<map::LocationBase>();
        auto& m = w.create_object("Map").add_component<map::TileMap>();
        auto fake = std::make_shared<FakeTileSource>();
        fake->answers[kHome] = c.answer;
        m.workerThreads = 0;
        m.tileBuffer = 0;
        m.tileSource = fake;
        if (!c.with_fallback) m.fallbackSource = nullptr;
        int spawns = 0;
        m.spawnHook = [&](MapTile&, const auto&) { ++spawns; };
        engine::Log::clear_recent();
        w.step(kFrame);
        location.SetOrigin(near_place(0, 0));
        for (int i = 0; i < 20 && !m.ready(); ++i) w.step(kFrame);

        MapTile* t = m.tile(kHome);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->loaded());
        // The spawn hook runs once even when the tile has no readable data.
        EXPECT_EQ(spawns, 1);
        engine::SceneObject* ground = t->object().find_child("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_FALSE(ground->get_component<engine::MeshRenderer>()->mesh->empty());
        EXPECT_EQ(t->object().find_child("buildings") != nullptr, c.expect_buildings);
        EXPECT_EQ(engine::Log::contains("[TileMap] tile " + kHome.name() + " could not be read"),
                  !c.expect_buildings);
    }
}

TEST_F(TileMapTest, ALateResultOfADiscardedTileIsDropped) {
    const TileId west{kHome.x - 2, kHome.y, 16}, far_east{kHome.x + 4, kHome.y, 16};
    // Held answers let the test choose which of two requests for the same tile is answered first.
    source->hold = true;
    set_origin(near_place(0, 0));
    world.step(kFrame);         // every request is now held by the source
    // The window is now columns 0 to 4, and west, at -2, is 4 tiles away.
    move_to(near_place(2, 0));  // the west column goes while its data is still out
    world.step(kFrame);
    ASSERT_EQ(tile_map->tile(west), nullptr);
    // From column 0 the far east tile is 4 away, so it is dropped with its request still open.
    move_to(near_place(0, 0));  // back: west is asked for again, the far east column goes
    world.step(kFrame);
    MapTile* again = tile_map->tile(west);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(source->fetches[west], 2) << "the tile is asked for afresh";

    // release_next answers the oldest held request for a tile, here the one made before west was
    // dropped.
    ASSERT_TRUE(source->release_next(west));  // the stale answer comes first
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_FALSE(again->has_data()) << "the stale answer landed in the new tile";
    // This also answers the request of the dropped far east tile, which must not be built, as the
    // last check shows.
    source->release_all();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(again->loaded());
    EXPECT_EQ(engine::Log::count("[TileMap] tile " + west.name() + " built"), 1u);
    EXPECT_EQ(world.find(far_east.name()), nullptr);
    EXPECT_EQ(engine::Log::count("[TileMap] tile " + far_east.name() + " built"), 0u);
}

TEST_F(TileMapTest, SwitchedOffMidLoadItFinishesAndCatchesUpWhenBackOn) {
    source->hold = true;
    set_origin(near_place(0, 0));
    world.step(kFrame);
    // Only home gets its data, so the map is switched off with one loaded tile and 24 unfinished
    // ones.
    source->release_next(kHome);
    world.step(kFrame);  // the home tile loads, the others wait for their data
    ASSERT_TRUE(tile_map->tile(kHome)->loaded());
    engine::Ref<engine::SceneObject> home = &tile_map->tile(kHome)->object();
    tile_map->object().set_active(false);
    move_to(near_place(2, 0));  // unheard while off
    // Cleared first, so that requests made once the map is back on are answered at once.
    source->hold = false;
    source->release_all();
    world.step(kFrame);

    tile_map->object().set_active(true);
    ASSERT_TRUE(settle());
    // The window around the new place; the unfinished tiles behind it went.
    EXPECT_EQ(names(), block(0, 4, -2, 2));
    EXPECT_EQ(&tile_map->tile(kHome)->object(), home.get()) << "a loaded tile is kept";
    for (MapTile* t : tile_map->tiles()) EXPECT_TRUE(t->object().active_in_hierarchy());
}

TEST_F(TileMapTest, PositionsOffTheGlobeAreIgnored) {
    set_origin(near_place(0, 0));
    ASSERT_TRUE(settle());
    const auto before = names();
    // NaN makes every ordered comparison false, so a check that merely looks for values beyond a
    // limit would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (map::GeoCoordinate wild : {map::GeoCoordinate{nan, -122.4}, map::GeoCoordinate{37.7, 540},
                                    map::GeoCoordinate{-95, 0}}) {
        move_to(wild);
        // The event is raised directly instead of calling SetOrigin, so the bad value reaches the
        // map while the base keeps its good origin.
        base->onOriginSet.raise(std::make_shared<map::GeoCoordinate>(wild));
        world.step(kFrame);
        EXPECT_EQ(names(), before);
    }
    // One message of each sort for each of the three bad positions.
    EXPECT_EQ(engine::Log::count("[TileMap] ignoring a location off the globe"), 3u);
    EXPECT_EQ(engine::Log::count("[TileMap] ignoring an origin off the globe"), 3u);
}

TEST(TileMapWindow, ListsTheCentreFirstAndLeavesOutTilesPastTheWorldsEdge) {
    const auto around = map::tiles_around({100, 100, 16}, 2);
    ASSERT_EQ(around.size(), 25u);
    EXPECT_EQ(around.front(), (TileId{100, 100, 16}));
    // Rows -1 and -2 do not exist, which leaves 3 rows of 5. The columns west of 0 wrap round to
    // the far side of the world and still count.
    EXPECT_EQ(map::tiles_around({0, 0, 16}, 2).size(), 15u);  // on the north edge of the world
    // The limit is inclusive: this tile is 3 away on both axes. The next is 4 away, and the last
    // has another zoom.
    EXPECT_TRUE(map::within_square({103, 97, 16}, {100, 100, 16}, 3));
    EXPECT_FALSE(map::within_square({104, 100, 16}, {100, 100, 16}, 3));
    EXPECT_FALSE(map::within_square({100, 100, 15}, {100, 100, 16}, 3));
}

TEST(TileMapWindow, RunsOnAcrossTheAntimeridian) {
    // The last column at zoom 16, where the world is 65536 tiles wide.
    constexpr int kLast = (1 << 16) - 1;
    const auto around = map::tiles_around({kLast, 100, 16}, 2);
    EXPECT_EQ(around.size(), 25u);
    for (int x : {kLast - 2, kLast - 1, kLast, 0, 1})
        EXPECT_EQ(std::count(around.begin(), around.end(), TileId{x, 100, 16}), 1) << x;
    // Distance in x is taken the short way round: from column 65535 to column 1 is 2 steps, and to
    // column 2 is 3.
    EXPECT_TRUE(map::within_square({1, 100, 16}, {kLast, 100, 16}, 2));
    EXPECT_TRUE(map::within_square({kLast - 1, 100, 16}, {0, 100, 16}, 2));
    EXPECT_FALSE(map::within_square({2, 100, 16}, {kLast, 100, 16}, 2));
    // A window wider than the world lists each tile once.
    EXPECT_EQ(map::tiles_around({0, 1, 1}, 2).size(), 4u);
}

TEST_F(TileMapTest, AWalkAcrossTheAntimeridianKeepsAFullWindowOfNeighbours) {
    const double lat = map::kDefaultDemoPlace.coordinate.latitude;
    // A tile at zoom 16 is about 0.0055 degrees wide, so 179.999 falls in the last column and
    // -179.999 in column 0.
    set_origin({lat, 179.999});
    ASSERT_TRUE(settle());
    EXPECT_EQ(tile_map->tiles().size(), 25u);
    const TileId home = map::tile_at(lat, 179.999, 16);
    const TileId across{0, home.y, 16};
    ASSERT_NE(tile_map->tile(across), nullptr);
    const double side =
        map::tile_side_metres(16) / map::mercator_metres_per_metre(base->worldOrigin->latitude);
    const engine::Vec3 east = tile_map->tile(across)->transform().position();
    // Placed by longitude alone, without wrapping, column 0 would lie almost a whole world away to
    // the west.
    EXPECT_NEAR(east.x, side, 0.01 * side) << "the tile across the line lies next door, east";

    move_to({lat, -179.999});  // one tile east, across the line
    ASSERT_TRUE(settle());
    // The window moves on to column 2. The old westernmost column is now 3 tiles away, still near
    // enough to stay, so 5 tiles join the 25.
    EXPECT_EQ(tile_map->tiles().size(), 30u) << "one new column, nothing dropped";
    EXPECT_EQ(engine::Log::count("discarded"), 0u);
    ASSERT_NE(tile_map->tile(TileId{2, home.y, 16}), nullptr);
    ASSERT_NE(tile_map->tile(TileId{home.x - 1, home.y, 16}), nullptr);
}

}  // namespace
}  // namespace map_test
