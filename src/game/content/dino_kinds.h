// The 28 dinosaur kinds of the game, ids 0 to 27: the catalogue's design-time content. The
// table lives in dino_kinds.cpp, one entry per kind, so a designer edits names and texts in one
// place. Any thread (constant data).
#pragma once

#include <vector>

#include "game/state/dino_state.h"

namespace game {

inline constexpr int kDinoKindCount = 28;

// The kinds in id order; entry i has id i.
const std::vector<DinoState>& dino_kinds();

}  // namespace game
