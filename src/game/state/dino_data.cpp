#include "game/state/dino_data.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

const DinoState* DinoData::GetDino(int id) const {
    for (const auto& entry : Dragons)
        if (entry.id == id) return &entry;
    return nullptr;
}

void DinoData::awake() {
    if (world().find_objects_of_type<DinoData>().size() >= 2) {
        // A later scene brought its own catalogue: the first one stays registered. Destroying
        // the object while it is still being assembled would pull it from under its creator,
        // so it leaves the game now (inactive) and goes at the end of the frame.
        object().set_active(false);
        world().destroy(object());
        return;
    }
    object().dont_destroy_on_load();
    world().run_state<engine::Registered<DinoData>>().ref = engine::Ref<DinoData>(this);
}

}  // namespace game
