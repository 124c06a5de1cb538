// A World with a location base and a tile map whose worker steps run inside the map's tick and
// whose frame budget reads a clock that stands still, fed by a small fake source: every tile is a
// water square and two points of interest (a "cafe" and a "bench"), unless a test gives that tile
// other bytes or holds its answers back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "map/demo_places.h"
#include "map/location_base.h"
#include "map/mercator.h"
#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/tile_map.h"

namespace map_test {

inline std::string small_tile_bytes() {
    map::LayerBuilder water("water");
    water.begin_feature(map::GeomType::Polygon);
    const map::TilePoint square[] = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
    water.add_part(square, true);
    water.end_feature();
    map::LayerBuilder pois("poi_label");
    for (auto [kind, at] : {std::pair{"cafe", map::TilePoint{512, 512}},
                            std::pair{"bench", map::TilePoint{3000, 3000}}}) {
        pois.begin_feature(map::GeomType::Point);
        pois.add_property("maki", map::Value::of_string(kind));
        pois.add_property("name", map::Value::of_string(std::string("The ") + kind));
        pois.add_part(std::span(&at, 1));
        pois.end_feature();
    }
    map::VectorTile tile;
    tile.layers.push_back(water.finish());
    tile.layers.push_back(pois.finish());
    return map::encode_tile(tile);
}

class FakeTileSource : public map::TileSource {
  public:
    bool hold = false;                             // keep answers until release_next
    std::map<map::TileId, map::TileData> answers;  // per tile, instead of the small tile

    void fetch(const map::TileId& tile, map::TileCallback done) override {
        ++fetches[tile];
        if (hold) {
            held.emplace_back(tile, std::move(done));
            return;
        }
        done(answer(tile));
    }
    std::string describe() const override { return "fake"; }

    // Answers the oldest held request for `tile`; false when none is held.
    bool release_next(map::TileId tile) {  // by value: release_all passes an element of held
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (it->first != tile) continue;
            auto done = std::move(it->second);
            held.erase(it);
            done(answer(tile));
            return true;
        }
        return false;
    }
    void release_all() {
        while (!held.empty()) release_next(held.front().first);
    }

    std::map<map::TileId, int> fetches;
    std::vector<std::pair<map::TileId, map::TileCallback>> held;

  private:
    map::TileData answer(const map::TileId& tile) {
        auto it = answers.find(tile);
        if (it != answers.end()) return it->second;
        static const std::string bytes = small_tile_bytes();
        return map::TileData::found(bytes);
    }
};

class TileMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        base = &world.create_object("Location").add_component<map::LocationBase>();
        tile_map = &world.create_object("Map").add_component<map::TileMap>();
        tile_map->workerThreads = 0;
        tile_map->tileSource = source;
        // A budget clock that stands still: every item fits in its frame, however loaded the
        // machine. The budget's own test gives it a clock that moves.
        tile_map->budget = map::TileMapBudget::unmetered();
        for (int i = 1; i <= 28; ++i)
            tile_map->Animals.push_back("Animals/Animal_" + std::to_string(i));
        world.step(kFrame);
    }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }

    // The centre of the tile `dx` east and `dy` south of the demo place's tile.
    static map::GeoCoordinate near_place(int dx, int dy) {
        return map::tile_center({kHome.x + dx, kHome.y + dy, 16});
    }
    void set_origin(const map::GeoCoordinate& c) {
        *base->currentLocation = c;
        base->SetOrigin(c);
    }
    void move_to(const map::GeoCoordinate& c) {
        *base->currentLocation = c;
        base->onLocationChanged.raise(base->currentLocation);
    }
    // Steps frames until every tile has loaded; false when that takes more than `frames`.
    bool settle(int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
            if (tile_map->ready()) return true;
        }
        return false;
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (map::MapTile* t : tile_map->tiles()) out.insert(t->object().name);
        return out;
    }
    // The names of the tiles dx in [x0, x1], dy in [y0, y1] around the demo place's tile.
    static std::set<std::string> block(int x0, int x1, int y0, int y1) {
        std::set<std::string> out;
        for (int dx = x0; dx <= x1; ++dx)
            for (int dy = y0; dy <= y1; ++dy)
                out.insert(map::TileId{kHome.x + dx, kHome.y + dy, 16}.name());
        return out;
    }

    static constexpr float kFrame = 1.0f / 60;
    static inline const map::TileId kHome =
        map::tile_at(map::kDefaultDemoPlace.coordinate.latitude,
                     map::kDefaultDemoPlace.coordinate.longitude, 16);

    engine::World world;
    std::shared_ptr<FakeTileSource> source = std::make_shared<FakeTileSource>();
    map::LocationBase* base = nullptr;
    map::TileMap* tile_map = nullptr;
};

}  // namespace map_test
