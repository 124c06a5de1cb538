// DinoData: the catalogue of the dinosaur kinds, a component on an object that survives scene
// loads. The first catalogue created registers itself as its World's Instance(); one that turns up
// in a later scene leaves the game at once and is destroyed at the end of the frame. Main thread;
// registration runs in awake().
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/registered.h"
#include "engine/world.h"
#include "game/state/dino_state.h"

namespace game {

class DinoData : public engine::Component {
  public:
    // The kinds, filled in when the catalogue object is assembled (see content/dino_kinds.h).
    std::vector<DinoState> Dragons;

    // The catalogue registered in `world`; nothing before one exists or after it is gone.
    static DinoData* Instance(engine::World& world) {
        return world.run_state<engine::Registered<DinoData>>().ref.get();
    }

    // The first entry whose id is `id`, or nothing.
    const DinoState* GetDino(int id) const;

    void awake() override;
};

}  // namespace game
