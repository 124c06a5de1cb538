/*
 * Colours a mesh corner by corner: paint() calls a painter with each position and normal and
 * stores the results as vertex colours. The painters are closures that hold their own copy of the
 * palette or colours, so they can outlive the arguments they were made from. The skin painter
 * works in layers, first the pattern over the base and then the belly over both.
 */
#include "game/content/models/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game::models {

using engine::Rgba8;
using engine::Vec3;

namespace {

// The edges may be given in falling order: smooth(-0.05, -0.6, y) is 0 at y = -0.05 and rises to 1
// at y = -0.6. They must differ, since their difference is the divisor.
float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A repeatable number in [0, 1) for a grid cell, so spots sit in the same place on every build.
float cell_hash(int x, int y, int z, std::uint32_t salt) {
    // Unsigned arithmetic lets negative cell numbers and overflow wrap in a defined way.
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^
                      std::uint32_t(z) * 83492791u ^ salt * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the quotient never rounds up to 1.
    return float(h & 0xffffffu) / float(0x1000000);
}

// How strongly the pattern colour shows at this corner, 0..1.
float pattern_weight(Pattern kind, float scale, Vec3 p, Vec3 n) {
    const float upper = smooth(-0.35f, 0.1f, n.y);  // patterns keep to the back and flanks
    switch (kind) {
        case Pattern::Plain:
            return 0;
        case Pattern::Stripes:
            // At scale 1 a stripe repeats every 1 / 3.2 = 0.3125 units along z; the y term slants
            // the bands. Only the crests of the sine take colour.
            return upper * smooth(0.35f, 0.65f,
                                  std::sin(2 * engine::kPi * (p.z * 3.2f * scale + p.y * 0.8f)));
        case Pattern::Spots: {
            const float cell = 0.13f / scale;
            int cx = int(std::floor(p.x / cell)), cy = int(std::floor(p.y / cell)),
                cz = int(std::floor(p.z / cell));
            // About half the cells stay without a spot, which breaks up the grid.
            if (cell_hash(cx, cy, cz, 1) > 0.5f) return 0;
            // The centre lies between 0.3 and 0.7 of the cell on each axis, so the solid core, 0.3
            // cells in radius, stays inside the one cell that is looked up.
            Vec3 centre = (Vec3(cx, cy, cz) + 0.5f +
                           (Vec3(cell_hash(cx, cy, cz, 2), cell_hash(cx, cy, cz, 3),
                                 cell_hash(cx, cy, cz, 4)) -
                            0.5f) *
                               0.4f) *
                          cell;
            return upper * (1 - smooth(0.3f * cell, 0.5f * cell, glm::distance(p, centre)));
        }
        case Pattern::Saddle:
            return smooth(0.2f, 0.75f, n.y);
        case Pattern::Rings:
            return smooth(0.55f, 0.8f, std::sin(2 * engine::kPi * p.z * 2.0f * scale));
    }
    return 0;
}

}  // namespace

Rgba8 mix(Rgba8 a, Rgba8 b, float t) {
    // The clamp also keeps each channel between its two ends, so the cast to eight bits cannot
    // wrap. From 100 to 200 at 0.25 gives 125.
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return std::uint8_t(std::lround(float(x) + (float(y) - float(x)) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

void paint(engine::Mesh& mesh, const Painter& painter) {
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    std::vector<Rgba8> colors;
    colors.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        colors.push_back(painter(positions[i], i < normals.size() ? normals[i] : engine::kUp));
    // Same corners and triangles with one colour each: nothing the mesh could refuse.
    (void)mesh.assign(positions, mesh.indices(), normals, std::move(colors));
}

Painter skin_painter(const Palette& palette) {
    return [palette](Vec3 p, Vec3 n) {
        Rgba8 skin = mix(palette.base, palette.pattern,
                         pattern_weight(palette.pattern_kind, palette.pattern_scale, p, n));
        // The belly goes on last, so it hides any pattern, rings included, where the normal points
        // well down.
        return mix(skin, palette.belly, smooth(-0.05f, -0.6f, n.y));
    };
}

Painter flat_painter(Rgba8 color) {
    return [color](Vec3, Vec3) { return color; };
}

Painter height_painter(Rgba8 from, Rgba8 to, float low, float high) {
    // Heights outside the range take the nearer end colour through the clamp in mix(); low and
    // high must differ.
    return [=](Vec3 p, Vec3) { return mix(from, to, (p.y - low) / (high - low)); };
}

}  // namespace game::models
