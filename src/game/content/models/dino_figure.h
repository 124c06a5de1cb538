// The dinosaur builder: turns a kind's recipe into its figure (body, neck-and-head and tail
// meshes, the four touch zones, its motion and size). A kind's real size comes from its weight
// on a compressed scale, so a chicken-sized kind still shows on the map and the giants stay a
// few metres tall. Pure functions, usable on any thread.
#pragma once

#include "game/content/models/dino_recipe.h"
#include "game/content/models/figure_model.h"

namespace game::models {

// Metres per torso length for a kind of that weight: 0.9 m at 1 kg up to 3 m at 70 t.
float torso_metres(float mass_kg);

FigureModel build_dino_figure(const DinoRecipe& recipe);

}  // namespace game::models
