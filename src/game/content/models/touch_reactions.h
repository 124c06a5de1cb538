// The animator controller of the figures' touch reactions, shared by the dinosaurs ("DinoAni")
// and the player's figure ("PlayerAni"): an idle loop, a reaction state for each touch zone and
// one for each swipe direction. The integer "TouchType" picks the reaction (1 head .. 4 right
// feet, 5 swipe left, 6 swipe right) and the trigger "EnterTouch" starts it from idle; while a
// reaction plays, a new "TouchType" switches to its reaction at once. Reactions carry the tag
// "PartsAni" and go back to idle when they end. The player's controller also walks: the bool
// "Walk" switches between idle and a walking loop, and a touch starts a reaction from either.
// Built on the main thread at start-up.
#pragma once

#include <array>
#include <string>

#include "engine/anim/animator_controller.h"

namespace game::models {

inline constexpr const char* kDinoController = "DinoAni";
inline constexpr const char* kPlayerController = "PlayerAni";

inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kWalkState = "Walk";
inline constexpr const char* kWalkParameter = "Walk";
inline constexpr const char* kTouchTypeParameter = "TouchType";
inline constexpr const char* kEnterTouchTrigger = "EnterTouch";
inline constexpr const char* kReactionTag = "PartsAni";

// Reaction states by touch type: entry 0 is type 1 ("touchHead") .. entry 5 type 6 ("turnRight").
inline constexpr std::array<const char*, 6> kReactionStates = {
    "touchHead", "touchBelly", "touchFeet1", "touchFeet2", "turnLeft", "turnRight"};

engine::AnimatorController touch_reaction_controller(std::string name, bool walks = false);

}  // namespace game::models
