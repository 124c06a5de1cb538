/*
 * Decides whether a tile holds an animal and repeats a remembered decision when a tile of the same
 * name is built again. Spawn looks in the store's dinos first: a hit goes to the createAnimals
 * overload that takes a record, a miss draws for emptiness and then goes to the overload that
 * picks a kind. Both end in make_animal, which builds the object and copies the record onto it.
 * The store holds the record and offsets_ the place relative to the tile, so a new animal has to
 * be entered in both.
 */
#include "game/population/tile_animal_spawner.h"

#include <array>
#include <memory>
#include <numeric>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/mapscreen/touch_range.h"
#include "game/state/game_data_manager.h"
#include "game/state/simple_animal.h"
#include "map/map_tile.h"

namespace game {
namespace {

// The kinds the random choice picks from, one entry each.
const std::array<int, kDinoKindCount>& kind_ids() {
    static const auto ids = [] {
        std::array<int, kDinoKindCount> out{};
        std::iota(out.begin(), out.end(), 0);
        return out;
    }();
    return ids;
}

// Compares the squared length, so 1e-10 means within 0.00001 units of the origin; an exact test
// would miss a centre with a rounding error.
bool at_world_centre(engine::Vec3 p) {
    return glm::dot(p, p) < 1e-10f;
}

}  // namespace

const TileAnimals* TileAnimalSpawner::on_tile(const std::string& tile_name) const {
    auto it = tiles_.find(tile_name);
    return it == tiles_.end() ? nullptr : &it->second;
}

TileAnimals& TileAnimalSpawner::state(const map::MapTile& tile) {
    // The subscript creates an entry on first use. std::map keeps references valid while other
    // entries are added, so Spawn can hold `here` across its later calls.
    return tiles_[tile.object().name];
}

void TileAnimalSpawner::Spawn(map::MapTile& tile, const std::vector<std::string>& Animals) {
    GameDataManager* store = GameDataManager::Instance(world_);
    if (!store) return;
    engine::SceneObject& tile_object = tile.object();
    const std::string& name = tile_object.name;
    TileAnimals& here = state(tile);
    here = TileAnimals{};  // a tile built again starts afresh, as a new tile would
    here.animals = Animals;

    // A hit covers both outcomes: an animal's record, or a NONE record for which createAnimals
    // gives null. The random draw is skipped either way.
    if (auto it = store->dinos.find(name); it != store->dinos.end()) {
        if (engine::SceneObject* animal = createAnimals(tile, it->second))
            animal->set_parent(&tile_object, true);
        return;
    }
    if (world_.random().range(0, 100) >= kEmptyFrom) {
        SimpleAnimalDate empty;
        empty.markerType = MarkerType::NONE;
        store->dinos.emplace(name, std::move(empty));
        return;
    }
    if (engine::SceneObject* animal =
            createAnimals(tile, here.animals, tile.transform().position()))
        animal->set_parent(&tile_object, true);
}

engine::SceneObject* TileAnimalSpawner::createAnimals(map::MapTile& tile,
                                                      const std::vector<std::string>& Animals,
                                                      engine::Vec3 pos) {
    GameDataManager* store = GameDataManager::Instance(world_);
    if (!store) return nullptr;
    const int id = kind_ids()[world_.random().range(0, kDinoKindCount)];
    state(tile).dinoid = id;

    SimpleAnimalDate record;
    record.dino_id = id;
    record.nameSet = tile.object().name;
    record.markerType = MarkerType::DINO;
    // Made once per new animal: the record carries it and make_animal passes it on to SimpleAnimal
    // and TouchRange, so a rebuilt tile does not make another.
    record.dinoInfo = std::make_shared<DinoInfo>(world_, id);
    const engine::Vec3 centre = tile.transform().position();
    record.position = pos;
    if (at_world_centre(centre))
        record.position += engine::Vec3(kOriginTileOffset, 0, kOriginTileOffset);

    engine::SceneObject* animal = make_animal(tile, Animals, record, false);
    if (!animal) return nullptr;  // nothing remembered: the tile draws again when rebuilt
    // With the tile at the origin and pos at its centre the offset is (10, 0, 10); if that tile is
    // later rebuilt at (-500, 0, 0), the animal is put at (-490, 0, 10).
    offsets_[record.nameSet] = record.position - centre;
    store->dinos[record.nameSet] = record;
    return animal;
}

engine::SceneObject* TileAnimalSpawner::createAnimals(map::MapTile& tile,
                                                      SimpleAnimalDate& record) {
    // Spawn gives a NONE record no nameSet or kind, so it must be turned away before either is
    // used.
    if (record.markerType == MarkerType::NONE) return nullptr;
    // Same spot of the same tile, wherever the tile stands in the world now.
    if (auto it = offsets_.find(record.nameSet); it != offsets_.end())
        record.position = tile.transform().position() + it->second;
    // Called from Spawn, `record` is the store's own entry, so the position worked out above is
    // remembered too.
    return make_animal(tile, state(tile).animals, record, true);
}

engine::SceneObject* TileAnimalSpawner::make_animal(map::MapTile& tile,
                                                    const std::vector<std::string>& templates,
                                                    const SimpleAnimalDate& record,
                                                    bool remembered) {
    // The kind is drawn from kDinoKindCount while the template list comes from the map, so a
    // shorter list must be caught: kind 20 with 15 templates ends here.
    if (record.dino_id < 0 || record.dino_id >= int(templates.size())) {
        engine::Log::error("[TileAnimalSpawner] the map has no animal template for kind " +
                           std::to_string(record.dino_id) + " (it lists " +
                           std::to_string(templates.size()) + "); tile " + record.nameSet +
                           " shows none");
        return nullptr;
    }
    engine::SceneObject* animal = world_.service<engine::Resources>().instantiate(
        templates[record.dino_id], record.position, engine::quat_identity());
    if (!animal) return nullptr;  // the unknown path is logged by Resources
    state(tile).DinoObject = animal;

    auto& description = animal->add_component<SimpleAnimal>();
    description.nameSet = record.nameSet;
    description.dinoInfo = record.dinoInfo;
    description.position = record.position;
    description.dino_id = record.dino_id;
    if (auto* range = animal->get_component<TouchRange>()) range->dinoInfo = record.dinoInfo;

    engine::EventLog::emit_to(world_, "spawn",
                              {{"tile", record.nameSet},
                               {"dino_id", record.dino_id},
                               {"x", record.position.x},
                               {"z", record.position.z},
                               {"remembered", remembered}});
    return animal;
}

}  // namespace game
