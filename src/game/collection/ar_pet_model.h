// The AR pet's additions to every dinosaur made from an "ARAnimals/Animal_<n>" template: its
// touch reactions (PlayerSoundControl with the four zone sounds "TouchAction_1".."_4"), and its
// figure turned to face the viewer's camera and sized to fit the viewer (the root keeps the
// pose the touch control sets). Installed once per World, before the first AR dinosaur is
// made. Main thread.
#pragma once

namespace engine {
class World;
}

namespace game {

void install_ar_pet_parts(engine::World& world);

}  // namespace game
