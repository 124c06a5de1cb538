/*
 * Tallies a decoded tile layer by layer, in one pass over the features.
 */
#include "map/tile_stats.h"

namespace map {

std::vector<LayerStats> layer_stats(const VectorTile& tile) {
    std::vector<LayerStats> out;
    for (const Layer& layer : tile.layers) {
        LayerStats s;
        s.name = layer.name;
        s.features = layer.features.size();
        for (const Feature& f : layer.features) {
            // Each comparison adds 1 or 0; a feature of some other type still counts towards
            // features and vertices.
            s.points += f.type == GeomType::Point;
            s.lines += f.type == GeomType::LineString;
            s.polygons += f.type == GeomType::Polygon;
            s.vertices += layer.vertex_count(f);
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace map
