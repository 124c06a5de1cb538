// What the map's reach and taps need from the object templates: every map dinosaur
// ("Animals/Animal_<n>") gets, on its root, a TouchRange (DINO) with its range volume on
// "Ignore Raycast" (its figure is the part raised in reach, its ground ring the part hidden,
// its kind's call the sound); and two effects are registered: "Effects/TapMarker", the burst
// played where the ground is tapped, and "Effects/SpawnEffect", the sparkle of a dinosaur or
// avatar appearing. `register_map_reach_templates` adds them once per World. Main thread.
#pragma once

namespace engine {
class World;
}

namespace game {

inline constexpr const char* kTapMarkerPath = "Effects/TapMarker";
inline constexpr const char* kSpawnEffectPath = "Effects/SpawnEffect";
inline constexpr float kDinoReach = 12;  // world units from the dinosaur to the avatar's collider

void register_map_reach_templates(engine::World& world);

}  // namespace game
