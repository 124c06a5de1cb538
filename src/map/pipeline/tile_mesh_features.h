// What the mesh builder reads from a layer: which kind of mesh each feature becomes (by layer
// name and geometry type) and the few properties it looks at (class, heights, names). Both are
// worked out once per layer, so the per-feature work is one pass over the feature's tags.
// Pure; the building thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "map/tile_mesh.h"
#include "map/vector_tile.h"

namespace map {

// What a feature becomes, by its layer and geometry.
enum class Kind : std::uint8_t { None, Water, Landuse, Waterway, Road, Building, Poi };

MeshLayer target_of(Kind kind);

// The kinds of a layer's features, one per geometry type.
class LayerKinds {
  public:
    explicit LayerKinds(std::string_view layer);
    Kind of(GeomType type) const { return kinds_[static_cast<std::size_t>(type) & 3]; }
    bool any() const;       // something of the layer is built
    bool any_mesh() const;  // something of the layer adds triangles

  private:
    std::array<Kind, 4> kinds_{};
};

inline constexpr std::uint32_t kNoKey = ~std::uint32_t{0};

// The indexes of the keys the builder reads; kNoKey where the layer lacks one.
struct LayerKeys {
    std::uint32_t cls = kNoKey, structure = kNoKey, height = kNoKey, min_height = kNoKey,
                  levels = kNoKey, underground = kNoKey, maki = kNoKey, type = kNoKey,
                  name = kNoKey, name_en = kNoKey;

    explicit LayerKeys(const Layer& layer);
};

// A building's properties; null where the feature has none.
struct BuildingProperties {
    const Value* height = nullptr;
    const Value* min_height = nullptr;
    const Value* levels = nullptr;
    const Value* underground = nullptr;
};

class FeatureProperties {
  public:
    // `numbers` is working memory for the layer's values read as numbers, each parsed once.
    FeatureProperties(const Layer& layer, std::vector<double>& numbers);

    const LayerKeys keys;

    const Value* property(const Feature& f, std::uint32_t key) const;  // the first with that key
    std::string_view text(const Feature& f, std::uint32_t key) const;  // empty unless a string
    BuildingProperties building(const Feature& f) const;               // in one pass
    // A value of this layer as a number (numeric, or text holding one); -1 when `v` is null or
    // not a finite number.
    double number(const Value* v);

  private:
    const Layer& layer_;
    std::vector<double>& numbers_;  // NaN: not parsed yet
};

}  // namespace map
