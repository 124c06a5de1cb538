/*
 * Turns layer names, geometry types and tag tables into what the mesh builder needs: a kind for
 * each feature and quick access to its properties. Names are compared as strings once per layer,
 * when LayerKinds and LayerKeys are constructed; after that, features are matched by geometry type
 * and key index. FeatureProperties then walks a feature's tags by those indices and caches parsed
 * numbers in a vector lent by the caller. Because that vector is refilled for each layer, only one
 * FeatureProperties may use it at a time.
 */
#include "map/pipeline/tile_mesh_features.h"

#include <cmath>
#include <limits>
#include <utility>

namespace map {
namespace {

Kind classify(std::string_view layer, GeomType type) {
    if (type == GeomType::Polygon) {
        if (layer == "water") return Kind::Water;
        if (layer == "landuse" || layer == "landcover" || layer == "landuse_overlay" ||
            layer == "park") {
            return Kind::Landuse;
        }
        if (layer == "building") return Kind::Building;
    } else if (type == GeomType::LineString) {
        if (layer == "waterway") return Kind::Waterway;
        if (layer == "road" || layer == "bridge" || layer == "transportation") return Kind::Road;
    } else if (type == GeomType::Point && (layer == "poi_label" || layer == "poi")) {
        return Kind::Poi;
    }
    return Kind::None;
}

}  // namespace

// Poi and None also land in the default branch, so callers filter them out first, as
// Builder::reserve does.
MeshLayer target_of(Kind kind) {
    switch (kind) {
        case Kind::Water:
        case Kind::Waterway:
            return MeshLayer::Water;
        case Kind::Landuse:
            return MeshLayer::Landuse;
        case Kind::Road:
            return MeshLayer::Roads;
        default:
            return MeshLayer::Buildings;
    }
}

LayerKinds::LayerKinds(std::string_view layer) {
    for (auto type :
         {GeomType::Unknown, GeomType::Point, GeomType::LineString, GeomType::Polygon}) {
        kinds_[static_cast<std::size_t>(type)] = classify(layer, type);
    }
}

bool LayerKinds::any() const {
    for (Kind k : kinds_) {
        if (k != Kind::None) return true;
    }
    return false;
}

// A layer with only points of interest passes any() but not this, so no mesh room is counted for
// it.
bool LayerKinds::any_mesh() const {
    for (Kind k : kinds_) {
        if (k != Kind::None && k != Kind::Poi) return true;
    }
    return false;
}

LayerKeys::LayerKeys(const Layer& layer) {
    for (std::uint32_t i = 0; i < layer.keys.size(); ++i) {
        const std::string_view k = layer.keys[i];
        for (auto [key, slot] : {std::pair{"class", &cls},
                                 {"structure", &structure},
                                 {"height", &height},
                                 {"min_height", &min_height},
                                 {"levels", &levels},
                                 {"underground", &underground},
                                 {"maki", &maki},
                                 {"type", &type},
                                 {"name", &name},
                                 {"name_en", &name_en}}) {
            if (k == key) *slot = i;
        }
    }
}

FeatureProperties::FeatureProperties(const Layer& layer, std::vector<double>& numbers)
    : keys(layer), layer_(layer), numbers_(numbers) {
    // NaN marks a value not parsed yet; assign also wipes the previous layer's numbers.
    numbers_.assign(layer.values.size(), std::numeric_limits<double>::quiet_NaN());
}

// `v` must point into this layer's values, since its offset there is the cache slot. Missing,
// unparsable and non-finite values all give -1, which building() in the mesh builder takes as "no
// height" and then tries the levels.
double FeatureProperties::number(const Value* v) {
    if (!v) return -1.0;
    double& n = numbers_[static_cast<std::size_t>(v - layer_.values.data())];
    if (std::isnan(n)) {
        const auto parsed = v->number();
        n = parsed && std::isfinite(*parsed) ? *parsed : -1.0;
    }
    return n;
}

const Value* FeatureProperties::property(const Feature& f, std::uint32_t key) const {
    if (key == kNoKey) return nullptr;
    // Tags are pairs of key index and value index; tags_first counts single entries, tags_count
    // pairs. With 6 and 2, keys sit at 6 and 8, values at 7 and 9.
    const std::uint32_t* tags = layer_.tags.data() + f.tags_first;
    for (std::uint32_t i = 0; i < f.tags_count; ++i) {
        if (tags[2 * i] == key) return &layer_.values[tags[2 * i + 1]];
    }
    return nullptr;
}

std::string_view FeatureProperties::text(const Feature& f, std::uint32_t key) const {
    const Value* v = property(f, key);
    return v ? v->string_value() : std::string_view{};
}

// Collects four properties in one pass over the tags instead of four searches.
BuildingProperties FeatureProperties::building(const Feature& f) const {
    BuildingProperties out;
    const std::uint32_t* tags = layer_.tags.data() + f.tags_first;
    for (std::uint32_t i = 0; i < f.tags_count; ++i) {
        const std::uint32_t key = tags[2 * i];
        const Value* value = &layer_.values[tags[2 * i + 1]];
        // The first tag of a key counts, as for property().
        if (key == keys.height) {
            if (!out.height) out.height = value;
        } else if (key == keys.min_height) {
            if (!out.min_height) out.min_height = value;
        } else if (key == keys.levels) {
            if (!out.levels) out.levels = value;
        } else if (key == keys.underground) {
            if (!out.underground) out.underground = value;
        }
    }
    return out;
}

}  // namespace map
