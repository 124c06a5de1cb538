/*
 * Fills the record of one dinosaur, either from the catalogue registered in the world or from
 * values the caller gives, and stamps it with an id taken from the store's clock.
 */
#include "game/state/dino_info.h"

#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "game/state/dino_data.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

// Without a registered store the id is empty, so records made then cannot be told apart by it.
std::string new_unique_id(engine::World& world) {
    GameDataManager* store = GameDataManager::Instance(world);
    return store ? store->ConvertDateTimeInt() : std::string();
}

}  // namespace

DinoInfo::DinoInfo(engine::World& world, int kind) {
    const DinoData* catalogue = DinoData::Instance(world);
    if (!catalogue) {
        engine::Log::warning("DinoInfo: no dinosaur catalogue is registered; kind " +
                             std::to_string(kind) + " gets an empty record");
        return;
    }
    if (kind >= static_cast<int>(catalogue->Dragons.size())) return;
    const DinoState* entry = catalogue->GetDino(kind);
    if (!entry) return;
    // Nothing is written before the entry is found, so a failed lookup leaves id at 0, which is
    // also a real kind.
    id = kind;
    petName = entry->DinoName;
    unique_id = new_unique_id(world);
    infoContent = entry->infoContent;
}

DinoInfo::DinoInfo(engine::World& world, int kind, std::string name, std::string date,
                   std::string infocontent)
    : unique_id(new_unique_id(world)),
      id(kind),
      petName(std::move(name)),
      catchDate(std::move(date)),
      infoContent(std::move(infocontent)) {}

}  // namespace game
