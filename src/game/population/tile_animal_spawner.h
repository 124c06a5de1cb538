// TileAnimalSpawner: puts wild animals on map tiles as the map builds them. The map calls
// `Spawn` for each tile once its data is in (its spawning hook): a tile seen for the first time
// in the run draws r in 0..99 from the World's Random; r of 80 or more leaves it empty for the
// rest of the run, otherwise it gets one animal of a kind drawn uniformly from the 28, at the
// tile's centre (10 units east and north of it on the tile holding the origin, where the avatar
// starts). The decision is remembered in the store's `dinos` under the tile's name, so a tile
// built again shows the same animal (kind, record and place on the tile), or none once the
// player went to catch it.
//
// Remembered animals keep their place relative to their tile: after the world is re-centred
// they stand on the same spot of the same tile, not at their old world position. Each animal
// put on a tile is reported as a "spawn" event. The spawner also keeps, per tile (by the tile's
// name), what the tile's spawning step left: the kind last drawn, the animal object and the
// map's templates (`TileAnimals`). A World service (the memory lives as long as the run). Main
// thread, in the routine phase of a tile's loading.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/content/dino_kinds.h"
#include "game/state/simple_animal_date.h"

namespace engine {
class World;
}  // namespace engine

namespace map {
class MapTile;
}

namespace game {

// What the spawning step of one tile left, from the last time the tile was built.
struct TileAnimals {
    int dinoid = -1;                              // kind id of the animal last spawned new here
    engine::Ref<engine::SceneObject> DinoObject;  // the animal object last created on the tile
    std::vector<std::string> animals;             // the map's Animals, as the tile was built
};

class TileAnimalSpawner {
  public:
    explicit TileAnimalSpawner(engine::World& world) : world_(world) {}

    static constexpr int kEmptyFrom = 80;           // r of 80..99 leaves a tile empty
    static constexpr float kOriginTileOffset = 10;  // world units east and north

    // The spawning step for one tile whose data has just arrived, with the map's templates.
    void Spawn(map::MapTile& tile, const std::vector<std::string>& Animals);

    // The tile's state from its last spawning step, or null for a tile never built.
    const TileAnimals* on_tile(const std::string& tile_name) const;

    // A new random animal for `tile` at world position `pos`, remembered under the tile's name.
    engine::SceneObject* createAnimals(map::MapTile& tile, const std::vector<std::string>& Animals,
                                       engine::Vec3 pos);
    // The remembered animal of `record` on `tile`, or nothing for a tile left empty.
    engine::SceneObject* createAnimals(map::MapTile& tile, SimpleAnimalDate& record);

  private:
    engine::SceneObject* make_animal(map::MapTile& tile, const std::vector<std::string>& templates,
                                     const SimpleAnimalDate& record, bool remembered);

    TileAnimals& state(const map::MapTile& tile);

    engine::World& world_;
    std::map<std::string, TileAnimals> tiles_;     // tile name -> its last spawning step
    std::map<std::string, engine::Vec3> offsets_;  // tile name -> animal's offset from the centre
};

}  // namespace game
