// The object templates of the game's figures, registered with the engine's Resources by
// `register_model_templates`, which the app calls once at start-up:
//   "Animals/Animal_<id + 1>"    a dinosaur for the map and the catch screen; its touch zones
//                                are tagged "Dino" (the map's tap target) and a ring on the
//                                ground ("RangeMark") marks it until the avatar is in reach
//   "ARAnimals/Animal_<id + 1>"  the same dinosaur for the AR pet, every object on "ARLayer"
//   "Player/Avatar"              the player's figure, every object on "PlayerAni"
// Each has the touch zones "Head", "Belly", "LeftFeet" and "RightFeet" and an Animator whose
// states its procedural motion shows. Other parts add their components through
// ModelTemplateHooks. Main thread.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game::models {

inline constexpr const char* kPlayerTemplatePath = "Player/Avatar";
inline constexpr const char* kRangeMarkObject = "RangeMark";
inline constexpr const char* kDinoTag = "Dino";
inline constexpr const char* kArLayer = "ARLayer";
inline constexpr const char* kPlayerAniLayer = "PlayerAni";

std::string animal_template_path(int kind_id);     // "Animals/Animal_" + (kind_id + 1)
std::string ar_animal_template_path(int kind_id);  // "ARAnimals/Animal_" + (kind_id + 1)

// Registers the two animator controllers, the two layers and the 2 × 28 + 1 templates.
void register_model_templates(engine::World& world);

}  // namespace game::models
