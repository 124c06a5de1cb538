// Vertex colours of the figures: a kind's palette (base, belly, pattern and accent colours and a
// pattern), the skin painter that lays belly shading and stripes or spots over a body part, and
// plain and graded painters for horns, plates and sails. Pure functions, usable on any thread.
#pragma once

#include <functional>

#include "engine/math.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace game::models {

enum class Pattern {
    Plain,    // base colour only
    Stripes,  // bands across the back
    Spots,    // scattered round spots
    Saddle,   // a darker back fading into the flanks
    Rings,    // broad rings all the way round, as on a tail
};

struct Palette {
    engine::Rgba8 base;     // the skin
    engine::Rgba8 belly;    // the underside
    engine::Rgba8 pattern;  // stripes, spots, saddle or rings
    engine::Rgba8 accent;   // horns, plates, sails, frills, crests, claws, beaks
    Pattern pattern_kind = Pattern::Plain;
    float pattern_scale = 1;  // > 1: finer pattern

    bool operator==(const Palette&) const = default;
};

// A colour for a corner from its position (in the figure's modelling units) and normal.
using Painter = std::function<engine::Rgba8(engine::Vec3 position, engine::Vec3 normal)>;

engine::Rgba8 mix(engine::Rgba8 a, engine::Rgba8 b, float t);  // t clamped to 0..1

// Colours every vertex of `mesh` (normals must be there).
void paint(engine::Mesh& mesh, const Painter& painter);

Painter skin_painter(const Palette& palette);
Painter flat_painter(engine::Rgba8 color);
// `from` at height `low`, running into `to` at height `high` (a sail darkening to its crest).
Painter height_painter(engine::Rgba8 from, engine::Rgba8 to, float low, float high);

}  // namespace game::models
