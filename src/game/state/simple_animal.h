// SimpleAnimal: the description attached to every dinosaur spawned on a map tile, with the same
// values as the tile's memory (SimpleAnimalDate). It has no behaviour of its own. Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "game/state/dino_info.h"
#include "game/state/game_enums.h"

namespace game {

class SimpleAnimal : public engine::Component {
  public:
    int dino_id = 0;
    std::string nameSet;
    MarkerType markerType = MarkerType::DINO;
    engine::Vec3 position{0, 0, 0};
    std::shared_ptr<DinoInfo> dinoInfo;
};

}  // namespace game
