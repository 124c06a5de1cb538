// The dinosaur builder's ornaments: horns, frills, crests and domes on the head; plates, sails and
// armour on the back; tail spikes and clubs; claws, thumb spikes and gliding wings. Each goes into
// the mesh group it moves with. Pure functions, usable on any thread.
#pragma once

#include "game/content/models/dino_anatomy.h"
#include "game/content/models/dino_recipe.h"
#include "game/content/models/figure_sketch.h"

namespace game::models {

void add_head_ornaments(FigureSketch& sketch, const DinoRecipe& recipe, const DinoAnatomy& a);
void add_back_ornaments(FigureSketch& sketch, const DinoRecipe& recipe, const DinoAnatomy& a);
void add_limb_ornaments(FigureSketch& sketch, const DinoRecipe& recipe, const DinoAnatomy& a);

}  // namespace game::models
