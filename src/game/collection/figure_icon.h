// Figure icons: a dinosaur kind's own figure drawn into a small square picture for the
// collection's cells, seen from the front left at a three-quarter turn so head, body and tail
// all show. `Colour` shades the figure's vertex colours under one light; `Silhouette` fills
// its outline in one dark tone, the look of a kind not yet caught. The background is
// transparent. A software rasteriser: the icons are made headless as well as in the window.
// Main thread (or any thread, on a model nobody changes).
#pragma once

#include "engine/ui/raw_image.h"
#include "game/content/models/figure_model.h"

namespace game {

enum class IconStyle { Colour, Silhouette };

// A `size` x `size` picture of the figure, fitted with a small margin.
engine::Picture paint_figure_icon(const models::FigureModel& model, int size, IconStyle style);

}  // namespace game
