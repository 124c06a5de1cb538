/*
 * Gives the mesh layers their printable names and sums vertices and triangles over a tile's layer
 * buffers.
 */
#include "map/tile_mesh.h"

namespace map {

std::string_view to_string(MeshLayer layer) {
    switch (layer) {
        case MeshLayer::Ground:
            return "ground";
        case MeshLayer::Landuse:
            return "landuse";
        case MeshLayer::Water:
            return "water";
        case MeshLayer::Roads:
            return "roads";
        case MeshLayer::Buildings:
            return "buildings";
    }
    // Reached only by a value outside the enum, since the switch returns for each enumerator.
    return "ground";
}

std::size_t TileMesh::vertex_count() const {
    std::size_t n = 0;
    for (const auto& l : layers) n += l.vertex_count();
    return n;
}

std::size_t TileMesh::triangle_count() const {
    std::size_t n = 0;
    for (const auto& l : layers) n += l.triangle_count();
    return n;
}

}  // namespace map
