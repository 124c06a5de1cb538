// SimpleAnimalDate: what one map tile remembers about its dinosaur for the rest of the run, kept
// in the store's `dinos` under the tile's name. DINO while the tile shows its animal, NONE when
// it has none (none spawned, or the player tapped it to catch it). Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "game/state/dino_info.h"
#include "game/state/game_enums.h"

namespace game {

struct SimpleAnimalDate {
    int dino_id = 0;      // kind id, index into the map's animal templates
    std::string nameSet;  // name of the tile the animal belongs to
    MarkerType markerType = MarkerType::DINO;
    engine::Vec3 position{0, 0, 0};      // world position the animal stands at
    std::shared_ptr<DinoInfo> dinoInfo;  // reused every time the tile is rebuilt
};

}  // namespace game
