// The player's figure: a stylised walker in a cap, shirt and trousers with a backpack, 1.8 m tall,
// facing +z, with the same mesh groups (body, neck with head) and touch zones as the dinosaurs so
// the same reactions play on it. Pure function, usable on any thread.
#pragma once

#include "game/content/models/figure_model.h"

namespace game::models {

FigureModel build_player_figure();

}  // namespace game::models
