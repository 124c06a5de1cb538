// The recipes of the 28 dinosaur kinds, one per kind id 0..27 in the catalogue's order (entry i
// has id i and the catalogue's name for kind i). Constant data, any thread.
#pragma once

#include <vector>

#include "game/content/models/dino_recipe.h"

namespace game::models {

const std::vector<DinoRecipe>& dino_recipes();

}  // namespace game::models
