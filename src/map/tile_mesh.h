// TileMesh: the renderable result of building one tile, one buffer per kind of layer.
//
// Positions are tile-local world units (metres times the world scale) around the tile centre:
// x east, z north, y up. Every triangle's corners are ordered so that cross(b - a, c - a),
// taken on the raw components, points the way its vertex normals point. Colours are RGBA per
// vertex. Built on a tile worker, then moved to the main thread, which uploads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>

#include "map/tile_id.h"

namespace map {

enum class MeshLayer : std::uint8_t { Ground, Landuse, Water, Roads, Buildings };
constexpr std::size_t kMeshLayerCount = 5;
std::string_view to_string(MeshLayer layer);

struct MeshBuffer {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::u8vec4> colors;
    std::vector<std::uint32_t> indices;

    std::size_t vertex_count() const { return positions.size(); }
    std::size_t triangle_count() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

// A point of interest of the tile, where supply points are placed.
struct PointOfInterest {
    std::string kind;  // e.g. "cafe", "park" (the data's maki, class or type)
    std::string name;
    glm::vec3 position;  // tile-local, on the ground
    std::optional<std::uint64_t> feature_id;
};

struct TileMesh {
    TileId tile;
    double side = 0.0;  // world units from the tile's west edge to its east edge
    std::array<MeshBuffer, kMeshLayerCount> layers;
    std::vector<PointOfInterest> pois;

    MeshBuffer& layer(MeshLayer l) { return layers[static_cast<std::size_t>(l)]; }
    const MeshBuffer& layer(MeshLayer l) const { return layers[static_cast<std::size_t>(l)]; }
    std::size_t vertex_count() const;
    std::size_t triangle_count() const;
};

}  // namespace map
