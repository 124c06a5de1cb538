// The map scene's sound rig: the SoundManager with its music, interface and animal sources,
// playing the map music from the start. Where no music is registered (headless runs do not
// synthesise sounds) silent clips of the same names stand in, so the music still "plays" and
// ends as it would. Main thread, while the map scene is built.
#pragma once

namespace engine {
class World;
}

namespace game {

void build_map_scene_sound(engine::World& world);

}  // namespace game
