/*
 * Builds a tile from a random sequence seeded by its id and hands it back encoded. The street grid
 * comes first and draws nothing; then each block between streets becomes either a park, sometimes
 * with a pond, or a group of buildings, and points of interest are scattered over all the blocks
 * at the end. One TileRandom runs through these steps, so the order and number of draws are part
 * of the result: a draw added or moved changes what follows it in the tile.
 */
#include "map/procedural_tile_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_encoder.h"

namespace map {
namespace {

constexpr int kExtent = 4096;
constexpr int kStreetStep = 1024;  // about 120 m at zoom 16: a city block
// Streets lie at 256, 1280, 2304 and 3328. The last is 768 units from the far edge and the
// neighbour's first is 256 beyond it, so the 1024 spacing carries on across tiles.
constexpr int kFirstStreet = 256;
constexpr int kOverhang = 64;  // streets run a little past the edge so neighbours join

// splitmix64: small, fast and the same everywhere, so a tile looks the same on every machine.
class TileRandom {
  public:
    // x fills the high half of the seed and y the low half. The casts through 32 bits keep a
    // negative y from spreading its sign bits over x.
    explicit TileRandom(const TileId& t)
        : state_((std::uint64_t(std::uint32_t(t.x)) << 32 | std::uint32_t(t.y)) ^
                 (std::uint64_t(t.z) * 0xD1B54A32D192ED03ull)) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and rounding cannot
    // bring it to 1.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    // Both ends are included: between(2, 4) is 2 plus a remainder of 0 to 2. `hi` must be at least
    // `lo`; with hi = lo - 1 the divisor would be zero.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % std::uint64_t(hi - lo + 1));
    }

  private:
    std::uint64_t state_;
};

struct Box {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

void add_box(LayerBuilder& b, const Box& box) {
    // Clockwise on screen (positive area in tile coordinates): an exterior ring.
    const TilePoint ring[] = {
        {box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    b.add_part(ring, true);
}

void add_streets(LayerBuilder& roads) {
    std::uint64_t id = 1;
    for (int k = 0; k < kExtent / kStreetStep; ++k) {
        const int at = kFirstStreet + k * kStreetStep;
        // The same index is the secondary street in each tile, so a street keeps its class when it
        // crosses into the next tile.
        const char* cls = k == 0 ? "secondary" : "street";
        // Four positions in two directions give eight features, with ids 1 to 8 counted separately
        // from those of the other layers.
        for (bool vertical : {true, false}) {
            roads.begin_feature(GeomType::LineString, id++);
            roads.add_property("class", Value::of_string(cls));
            const TilePoint a = vertical ? TilePoint{at, -kOverhang} : TilePoint{-kOverhang, at};
            const TilePoint b =
                vertical ? TilePoint{at, kExtent + kOverhang} : TilePoint{kExtent + kOverhang, at};
            const TilePoint line[] = {a, b};
            roads.add_part(line);
            roads.end_feature();
        }
    }
}

// The blocks between streets, cut to the tile; slivers along the edges are left out.
std::vector<Box> blocks() {
    constexpr int kSidewalk = 90;
    std::vector<int> lines{0};
    for (int at = kFirstStreet; at < kExtent; at += kStreetStep) lines.push_back(at);
    lines.push_back(kExtent);
    std::vector<Box> out;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
            // A side along a street gives up the sidewalk; a side on the tile edge has no street
            // and keeps its full reach. The columns come out as 0-166, 346-1190, 1370-2214,
            // 2394-3238 and 3418-4096, and the rows likewise.
            Box b{lines[i] + (i > 0 ? kSidewalk : 0), lines[j] + (j > 0 ? kSidewalk : 0),
                  lines[i + 1] - (i + 2 < lines.size() ? kSidewalk : 0),
                  lines[j + 1] - (j + 2 < lines.size() ? kSidewalk : 0)};
            // The minimum also protects the building lots: a block 120 wide holds one column, and
            // the largest inset of 40 on both sides still leaves 40. With the present constants
            // the narrowest block is 166, so all 25 pass.
            if (b.width() >= 120 && b.height() >= 120) out.push_back(b);
        }
    }
    return out;
}

// `id` is shared with the parks and ponds of the tile, so it goes on counting from block to block
// and a number is used once across the three layers.
void add_buildings(LayerBuilder& buildings, TileRandom& rng, const Box& block, std::uint64_t& id) {
    const int columns = block.width() > 500 ? 3 : 1;
    const int rows = block.height() > 500 ? 2 : 1;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // An empty lot also skips the draws for inset and storeys, and takes no id.
            if (rng.unit() < 0.15) continue;  // an empty lot
            // In a block of 844 by 844 a cell is 281 by 422, and the inset leaves a building 201
            // to 257 wide. The division's remainder stays unbuilt at the far side.
            const int w = block.width() / columns;
            const int h = block.height() / rows;
            const int inset = rng.between(12, 40);
            const Box lot{block.x0 + c * w + inset, block.y0 + r * h + inset,
                          block.x0 + (c + 1) * w - inset, block.y0 + (r + 1) * h - inset};
            buildings.begin_feature(GeomType::Polygon, id++);
            // About one building in ten is a tower of 8 to 14 storeys. At 3 per storey that gives
            // heights of 24 to 42, against 6 to 15 for the others.
            const int storeys = rng.unit() < 0.1 ? rng.between(8, 14) : rng.between(2, 5);
            buildings.add_property("height", Value::of_uint(std::uint64_t(storeys) * 3));
            buildings.add_property("min_height", Value::of_uint(0));
            buildings.add_property("type", Value::of_string("building"));
            add_box(buildings, lot);
            buildings.end_feature();
        }
    }
}

constexpr std::array<const char*, 10> kPoiKinds = {"cafe",       "restaurant", "shop",     "park",
                                                   "museum",     "library",    "monument", "bakery",
                                                   "playground", "theatre"};
constexpr std::array<const char*, 12> kPoiNames = {"Maple",  "Juniper", "Harbor",  "Lantern",
                                                   "Cedar",  "Willow",  "Granite", "Sparrow",
                                                   "Copper", "Orchard", "Meadow",  "Beacon"};

void add_pois(LayerBuilder& pois, TileRandom& rng, const std::vector<Box>& places) {
    const int count = rng.between(2, 4);
    // The test for an empty list guards the remainder below, which would otherwise divide by zero.
    for (int i = 0; i < count && !places.empty(); ++i) {
        const Box& b = places[rng.next() % places.size()];
        // Braces evaluate their elements from left to right, so x is drawn before y with any
        // compiler. Function arguments would not promise that order, and the tile could then
        // differ between builds.
        const TilePoint at{rng.between(b.x0, b.x1), rng.between(b.y0, b.y1)};
        const char* kind = kPoiKinds[rng.next() % kPoiKinds.size()];
        std::string title = kind;
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        const std::string name =
            std::string(kPoiNames[rng.next() % kPoiNames.size()]) + " " + title;
        pois.begin_feature(GeomType::Point, std::uint64_t(i + 1));
        pois.add_property("maki", Value::of_string(kind));
        pois.add_property("name", Value::of_string(name));
        const TilePoint point[] = {at};
        pois.add_part(point);
        pois.end_feature();
    }
}

}  // namespace

VectorTile make_procedural_tile(const TileId& tile) {
    TileRandom rng(tile);
    LayerBuilder landuse("landuse", kExtent);
    LayerBuilder water("water", kExtent);
    LayerBuilder roads("road", kExtent);
    LayerBuilder buildings("building", kExtent);
    LayerBuilder pois("poi_label", kExtent);

    add_streets(roads);
    std::uint64_t id = 1;
    const std::vector<Box> all_blocks = blocks();
    for (const Box& block : all_blocks) {
        // Parks and ponds use up the block: the `continue` below keeps buildings off them. Points
        // of interest may still land there, since they choose from all blocks.
        if (rng.unit() < 0.15) {
            landuse.begin_feature(GeomType::Polygon, id++);
            landuse.add_property("class", Value::of_string("park"));
            add_box(landuse, block);
            landuse.end_feature();
            if (rng.unit() < 0.35) {
                // A quarter is taken off each side, so a block 844 wide gets a pond 422 wide in
                // its middle.
                const int dx = block.width() / 4;
                const int dy = block.height() / 4;
                water.begin_feature(GeomType::Polygon, id++);
                add_box(water, {block.x0 + dx, block.y0 + dy, block.x1 - dx, block.y1 - dy});
                water.end_feature();
            }
            continue;
        }
        add_buildings(buildings, rng, block, id);
    }
    add_pois(pois, rng, all_blocks);

    VectorTile out;
    // This is the order of the layers in the tile. Empty ones are dropped, but the roads are
    // always there, so a tile has at least one layer.
    for (LayerBuilder* b : {&landuse, &water, &roads, &buildings, &pois}) {
        Layer layer = b->finish();
        if (!layer.features.empty()) out.layers.push_back(std::move(layer));
    }
    return out;
}

// `done` runs once on either path, before fetch returns, so the caller must be ready for its
// callback while still inside this call.
void ProceduralTileSource::fetch(const TileId& tile, TileCallback done) {
    if (!tile.valid()) {
        done(TileData::not_found());
        return;
    }
    done(TileData::found(encode_tile(make_procedural_tile(tile))));
}

}  // namespace map
