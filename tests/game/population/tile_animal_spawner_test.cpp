// Spawning on map tiles: the one-in-five empty tiles, the uniform kinds, the origin tile's
// offset, the memory across rebuilds and re-centring, tapped tiles and missing templates.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/dino_kinds.h"
#include "game/population/tile_animal_spawner.h"
#include "game/state/dino_data.h"
#include "game/state/game_data_manager.h"
#include "game/state/simple_animal.h"
#include "map/map_tile.h"

namespace population_test {
namespace {

// Draws what the test queued, then falls back to the seeded engine.
class ScriptedRandom : public engine::Random {
  public:
    // Values are handed out in order and are not checked against the range asked for. A test
    // queues them in the order the spawner draws: first the chance of an animal, then its kind.
    std::deque<int> queued;
    // Counts queued and seeded draws alike, so an unchanged count proves that nothing was drawn at
    // all.
    int draws = 0;
    int range(int min, int max_exclusive) override {
        ++draws;
        // The base class is named in the call, since a plain call to `range` would come back here
        // without end.
        if (queued.empty()) return engine::Random::range(min, max_exclusive);
        int v = queued.front();
        queued.pop_front();
        return v;
    }
};

// Holds the world, the spawner's templates and the scripted draws. `build` and `discard` play the
// map making and dropping tiles, while the spawner and the data store live on in the world. Tests
// of rebuilt tiles depend on that difference.
class SpawnWorld : public ::testing::Test {
  protected:
    SpawnWorld() {
        engine::Log::set_stderr_enabled(false);
        // Old lines are cleared so that a search of the log finds only what the running test
        // caused.
        engine::Log::clear_recent();
        auto opened = engine::Preferences::open_in_memory();
        world.set_preferences(std::shared_ptr<engine::Preferences>(std::move(opened.value())));
        auto random = std::make_unique<ScriptedRandom>();
        // The plain pointer is taken before the move, after which `random` is null. The world owns
        // the generator from then on.
        random_ = random.get();
        world.set_random(std::move(random));
        world.create_object("Catalogue").add_component<game::DinoData>().Dragons =
            game::dino_kinds();
        auto& resources = world.service<engine::Resources>();
        // Template names count from 1 but kinds from 0, so kind 5 is "Test/Animal_6" and the 28
        // templates cover kinds 0 to 27.
        for (int i = 1; i <= 28; ++i) {
            templates.push_back("Test/Animal_" + std::to_string(i));
            resources.register_template(templates.back(),
                                        [](engine::SceneObject& root) { root.tag = "Dino"; });
        }
    }
    ~SpawnWorld() override { engine::Log::set_stderr_enabled(true); }

    // Builds the tile `name` at world position `at` and runs its spawning step.
    map::MapTile& build(const std::string& name, engine::Vec3 at) {
        auto& o = world.create_object(name);
        // The position is set before Spawn, because it decides where the animal stands and whether
        // the tile is the one at the origin.
        o.transform().set_position(at);
        auto& tile = o.add_component<map::MapTile>();
        spawner().Spawn(tile, templates);
        return tile;
    }
    // The reference passed in must not be used afterwards. Tests keep the tile's name and build it
    // again under that.
    void discard(map::MapTile& tile) {
        world.destroy(tile.object());
        world.step(1.0f / 60);
    }
    game::TileAnimalSpawner& spawner() { return world.service<game::TileAnimalSpawner>(); }
    game::GameDataManager& store() { return *game::GameDataManager::Instance(world); }
    // What the spawner keeps for `tile`.
    const game::TileAnimals& on(const map::MapTile& tile) {
        // The lookup goes by name and not by object, so a rebuilt tile finds the state kept for
        // its name.
        const game::TileAnimals* state = spawner().on_tile(tile.object().name);
        EXPECT_NE(state, nullptr);
        return *state;
    }
    // Null for a tile without an animal, so `animal_at` may be called only for a populated one.
    engine::SceneObject* animal(const map::MapTile& tile) { return on(tile).DinoObject.get(); }
    engine::Vec3 animal_at(const map::MapTile& tile) {
        return animal(tile)->transform().position();
    }

    engine::World world;
    // Not owned: it points into `world` and is valid as long as the world keeps this generator.
    ScriptedRandom* random_ = nullptr;
    // The index is the kind, so shortening the list takes away the templates of the highest kinds.
    std::vector<std::string> templates;
};

struct DrawCase {
    // The first draw for the tile, from 0 to 99.
    int r;
    bool animal;
};

class Draw : public SpawnWorld, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Draw, EightyAndAboveLeavesTheTileEmptyForTheRun) {
    // The 5 is the kind, and it matters only if the first value lets an animal in.
    random_->queued = {GetParam().r, 5};
    map::MapTile& tile = build("100-200-16", {300, 0, -300});
    // `at` throws if there is no record, so this also proves that an empty tile is remembered,
    // with the marker type NONE.
    const game::SimpleAnimalDate& record = store().dinos.at("100-200-16");
    ASSERT_EQ(tile.object().children().size(), GetParam().animal ? 1u : 0u);
    if (!GetParam().animal) {
        EXPECT_EQ(record.markerType, game::MarkerType::NONE);
        EXPECT_FALSE(record.dinoInfo);
        return;
    }
    EXPECT_EQ(record.markerType, game::MarkerType::DINO);
    EXPECT_EQ(record.dino_id, 5);
    EXPECT_EQ(on(tile).dinoid, 5);
    EXPECT_EQ(on(tile).animals, templates);
    // Kind 5 takes the sixth template, and the object is named by the last part of the path,
    // without "Test/".
    EXPECT_EQ(animal(tile)->name, "Animal_6");
    EXPECT_EQ(animal(tile)->parent(), &tile.object());
    const auto* description = animal(tile)->get_component<game::SimpleAnimal>();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->nameSet, "100-200-16");
    EXPECT_EQ(description->dino_id, 5);
    EXPECT_EQ(description->dinoInfo, record.dinoInfo);
    EXPECT_EQ(record.dinoInfo->id, 5);
    EXPECT_EQ(record.dinoInfo->petName, game::dino_kinds()[5].DinoName);
    EXPECT_EQ(animal_at(tile), engine::Vec3(300, 0, -300));  // the tile's centre
}

// 79 is the last value that gives an animal and 80 the first that does not: 80 values of 100, or
// four tiles in five.
INSTANTIATE_TEST_SUITE_P(Boundary, Draw,
                         ::testing::Values(DrawCase{0, true}, DrawCase{79, true},
                                           DrawCase{80, false}, DrawCase{99, false}));

TEST_F(SpawnWorld, AboutFourInFiveTilesGetOneAnimalOfAnyOfTheKinds) {
    // Nothing is queued, so the draws come from the seeded engine, and the fixed seed gives the
    // same counts on each run.
    world.random().seed(7);
    int populated = 0;
    std::set<int> kinds;
    const int tiles = 2000;
    for (int i = 0; i < tiles; ++i) {
        // Each name is new, so no tile is filled from memory, and x starts at 50, so none is the
        // origin tile with its offset.
        map::MapTile& tile = build(std::to_string(i) + "-1-16", {float(i) * 100 + 50, 0, 50});
        ASSERT_LE(tile.object().children().size(), 1u);
        if (animal(tile)) {
            ++populated;
            kinds.insert(on(tile).dinoid);
        }
    }
    // With 2000 tiles the share has a standard deviation of about 0.009, so 0.03 allows a bit more
    // than three of them.
    EXPECT_NEAR(double(populated) / tiles, 0.8, 0.03);
    // About 1600 animals over 28 kinds is some 57 of each, enough for every kind to turn up.
    EXPECT_EQ(kinds.size(), 28u);
}

TEST_F(SpawnWorld, TheOriginTilesAnimalStandsTenUnitsEastAndNorth) {
    random_->queued = {0, 3};
    map::MapTile& tile = build("1-1-16", {0, 0, 0});
    EXPECT_EQ(animal_at(tile), engine::Vec3(10, 0, 10));
    // The record holds the world position with the offset already added, not the tile's centre.
    EXPECT_EQ(store().dinos.at("1-1-16").position, engine::Vec3(10, 0, 10));
}

TEST_F(SpawnWorld, ARebuiltTileShowsTheSameAnimalWithoutNewDraws) {
    random_->queued = {0, 12};
    map::MapTile& first = build("5-5-16", {0, 0, 0});
    const auto info = store().dinos.at("5-5-16").dinoInfo;
    discard(first);
    // Read after the first build has used up the queue. A further draw would come from the seeded
    // engine and raise the count.
    const int draws = random_->draws;
    map::MapTile& again = build("5-5-16", {0, 0, 0});
    EXPECT_EQ(random_->draws, draws);
    ASSERT_TRUE(animal(again));
    EXPECT_EQ(animal(again)->name, "Animal_13");
    EXPECT_EQ(animal_at(again), engine::Vec3(10, 0, 10));
    EXPECT_EQ(animal(again)->get_component<game::SimpleAnimal>()->dinoInfo, info);
    EXPECT_EQ(store().dinos.size(), 1u);
}

TEST_F(SpawnWorld, AfterRecentringRememberedAnimalsKeepTheirSpotOnTheirTile) {
    // Two pairs, one per tile in the order of building: kind 1 for the origin tile, kind 2 for the
    // east tile.
    random_->queued = {0, 1, 0, 2};
    map::MapTile& origin_tile = build("7-7-16", {0, 0, 0});
    map::MapTile& east_tile = build("8-7-16", {600, 0, 0});
    discard(origin_tile);
    discard(east_tile);
    // The origin moved onto the east tile: everything stands 600 units further west.
    map::MapTile& old_origin = build("7-7-16", {-600, 0, 0});
    map::MapTile& new_origin = build("8-7-16", {0, 0, 0});
    EXPECT_EQ(animal_at(old_origin), engine::Vec3(-590, 0, 10));  // its 10-unit spot, kept
    EXPECT_EQ(animal_at(new_origin), engine::Vec3(0, 0, 0));      // no offset for a remembered one
    // The record is rewritten on the rebuild: 10 from the old centre at 0 becomes -600 + 10 =
    // -590.
    EXPECT_EQ(store().dinos.at("7-7-16").position, engine::Vec3(-590, 0, 10));

    random_->queued = {0, 4};  // a tile first seen at the new origin gets the offset
    discard(new_origin);
    // Erasing the record is what makes the tile new again. With the record in place it would be
    // restored at its centre, as above, and the queued values would stay unused.
    store().dinos.erase("8-7-16");
    EXPECT_EQ(animal_at(build("8-7-16", {0, 0, 0})), engine::Vec3(10, 0, 10));
}

TEST_F(SpawnWorld, ATileWhoseAnimalWasTakenStaysEmpty) {
    random_->queued = {0, 9};
    map::MapTile& tile = build("3-3-16", {100, 0, 100});
    // Writing NONE gives the record the same marker type as a tile that drew no animal, and the
    // rebuild leaves both kinds of tile empty.
    store().dinos.at("3-3-16").markerType = game::MarkerType::NONE;  // tapped for a catch
    discard(tile);
    map::MapTile& again = build("3-3-16", {100, 0, 100});
    EXPECT_TRUE(again.object().children().empty());
    EXPECT_FALSE(animal(again));
    EXPECT_EQ(on(again).dinoid, -1);  // nothing spawned new on this build
}

TEST_F(SpawnWorld, AMapWithoutTheKindsTemplateLogsAndRemembersNothing) {
    random_->queued = {0, 27};
    // Ten templates cover kinds 0 to 9, while the draw still names kind 27.
    templates.resize(10);
    map::MapTile& tile = build("4-4-16", {100, 0, 100});
    EXPECT_FALSE(animal(tile));
    // Without a record there is nothing for a later build of the tile to restore.
    EXPECT_FALSE(store().dinos.count("4-4-16"));
    EXPECT_TRUE(engine::Log::contains("no animal template for kind 27"));
}

}  // namespace
}  // namespace population_test
